/*
 * Implements the report command. The output extension picks PDF or HTML, and the settings file is
 * opened with its defaults. BuildReport then turns the configuration into a Report, whose bytes in
 * the chosen format are written in one replacement of the output file. Secrets are printed only
 * with --with-secrets, and the same flag is passed to ReplaceFileContents.
 */
#include "cli/report_command.h"

#include <cctype>
#include <filesystem>
#include <optional>

#include "cli/arguments.h"
#include "cli/defaults_option.h"
#include "cli/stderr_feedback.h"
#include "model/replace_file.h"
#include "model/settings_file.h"
#include "report/report_html.h"
#include "report_render/report_pdf.h"

namespace zv::cli {
namespace {

enum class ReportFormat { Pdf, Html, Unknown };

// The extension is compared case-insensitively: "Out.PDF" gives ".pdf" and Pdf, and "a.htm" gives
// Html. A name with no extension, or "a.pdf.txt" with extension ".txt", gives Unknown.
ReportFormat FormatOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& ch : extension) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == ".pdf") return ReportFormat::Pdf;
  if (extension == ".html" || extension == ".htm") return ReportFormat::Html;
  return ReportFormat::Unknown;
}

int RunReport(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kDefaultsOption, {"-o", true}, {"--with-secrets", false}}, parsed, error))
    return UsageError(kReportCommand, error);
  const std::optional<std::string> output = parsed.Value("-o");
  // Both the single settings file and -o are required.
  if (parsed.Positionals.size() != 1 || !output) return UsageError(kReportCommand);
  const ReportFormat format = FormatOf(*output);
  // The format is checked before the settings file is opened, so a wrong extension is a usage
  // error that reads nothing.
  if (format == ReportFormat::Unknown)
    return UsageError(kReportCommand, "the output must end in .pdf or .html");

  StderrFeedback feedback;
  Configuration c;
  if (!OpenWithDefaults(parsed, parsed.Positionals[0], c, feedback)) return kExitFailure;

  // ReportOrigin(c) and ReportTimeNow() fill the first two fields. The third is whether
  // --with-secrets was given, read back later as options.WithSecrets.
  const ReportOptions options{ReportOrigin(c), ReportTimeNow(), parsed.Has("--with-secrets")};
  const Report report = BuildReport(c, options);
  std::string bytes;
  // Building HTML has no failure path here; only ReportPdf can fail, leaving error set and nothing
  // written.
  if (format == ReportFormat::Html) bytes = ReportHtml(report);
  if (format == ReportFormat::Pdf && !ReportPdf(report, bytes, error)) {
    feedback.Error(error);
    return kExitFailure;
  }
  // Written whole or not at all: a failed run leaves no partial report behind.
  if (!ReplaceFileContents(*output, bytes, error, options.WithSecrets)) {
    // The output path is put before the message so the user sees which file could not be written.
    feedback.Error(*output + ": " + error);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const CliCommand kReportCommand = {
    "report", "FILE.dat -o OUT.pdf|OUT.html [--with-secrets] [--defaults FILE]",
    "write the configuration report of a settings file as PDF or HTML", RunReport,
    "Opens the settings file as the window's \"Открыть\" does and writes the report that\n"
    "\"Файл\" → \"Сохранить отчёт в PDF…\" writes: every page of the window in its tab order,\n"
    "in the words of the window. The format follows the extension of OUT (.pdf, .html).\n"
    "Passwords, the SIM PIN and key codes are printed as \"••••\" unless --with-secrets is\n"
    "given; a report with them is created readable by its owner only.\n\n"
    "  -o OUT           the report file, written whole or not at all\n"
    "  --with-secrets   print passwords, the PIN code and key codes\n"
    "  --defaults FILE  the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 written, 1 the file, the defaults file or the report cannot be read or\n"
    "written, 2 wrong usage"};

}  // namespace zv::cli
