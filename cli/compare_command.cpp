/*
 * Implements the "compare" subcommand. It validates the device options, then loads FILE.dat
 * together with its checked defaults file. ReadForComparison then fills an editor side and a
 * device side in memory. The two sides are printed either as JSON-pointer difference lines or as
 * tab-separated rows. Whether anything was printed decides both the closing stderr message and the
 * exit code, and a failure at any step ends the run before output.
 */
#include "cli/compare_command.h"

#include <iostream>

#include "cli/arguments.h"
#include "cli/config_json.h"
#include "cli/defaults_option.h"
#include "cli/device_line.h"
#include "cli/device_options.h"
#include "cli/json_diff.h"
#include "cli/stderr_feedback.h"
#include "link/compare_device.h"
#include "model/difference_rows.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

constexpr OptionSpec kTsvOption{"--tsv", false};

int RunCompare(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  // Only these five options are accepted; the parser's message is passed on to UsageError.
  if (!ParseArgs(args, {kPortOption, kPasswordOption, kBaudOption, kDefaultsOption, kTsvOption}, parsed, error))
    return UsageError(kCompareCommand, error);
  // Exactly one positional, the settings file; none or several gives the plain usage error.
  if (parsed.Positionals.size() != 1) return UsageError(kCompareCommand);
  DeviceOptions options;
  if (!ReadDeviceOptions(parsed, options, error)) return UsageError(kCompareCommand, error);

  StderrFeedback feedback;
  Configuration file;
  // OpenWithDefaults has already written its reason to stderr, so only the failure code is
  // returned here.
  const std::optional<DefaultsFile> found = OpenWithDefaults(parsed, parsed.Positionals[0], file, feedback);
  if (!found) return kExitFailure;
  const DefaultsFile& defaults = *found;

  // The DeviceLine uses the line set by UseDeviceLine, if any; it lives until the end of the
  // function, so the port reference stays valid for the read.
  DeviceLine line(feedback);
  ComPort& port = line.Port();
  ApplyDeviceOptions(options, port);
  ComparedSides sides;
  // Any nonzero result is a failed read and ends the run before output, so a failure can never be
  // reported as "no differences".
  if (ReadForComparison(port, options.Password, file, defaults, sides) != 0) return kExitFailure;

  bool equal = false;
  if (parsed.Has(kTsvOption.Name)) {
    const std::vector<DifferenceRow> rows = DifferenceRows(sides.Editor, sides.Device);
    std::cout << DifferenceRowsTsv(rows);
    // Equal only when not a single row was produced; even one row makes the exit code a failure.
    equal = rows.empty();
  } else {
    // Both sides go through the same JSON mapping and differ as "diff" uses, so these lines read
    // like "diff FILE.dat DEVICE", with FILE on the left.
    const std::vector<std::string> lines = DiffJson(ConfigurationToJson(sides.Editor), ConfigurationToJson(sides.Device));
    for (const std::string& line : lines) std::cout << line << "\n";
    equal = lines.empty();
  }
  // A failed write to stdout, such as a closed pipe, turns into failure, so a cut-off listing is
  // never taken as a verdict.
  if (!std::cout.flush()) return kExitFailure;
  feedback.Success(equal ? "Нет различий" : "Устройство отличается от файла");
  // Differences and failures share kExitFailure; the stderr message tells them apart.
  return equal ? kExitOk : kExitFailure;
}

}  // namespace

// The entry for the command table: name, usage line, summary, runner and the --help text.
const CliCommand kCompareCommand = {
    "compare", "FILE.dat --port COMn|PATH [--password DIGITS] [--baud N] [--tsv] [--defaults FILE]",
    "list the values in which the device differs from a settings file", RunCompare,
    "Reads the device as 'read' does, into memory only, and compares it with FILE.dat as\n"
    "programming it and reading it back gives it ('normalize'): what the device format does\n"
    "not keep and the time of programming never count. Prints one line per value that\n"
    "differs, as 'diff FILE.dat DEVICE' would:\n"
    "  /JSON/pointer/path: value in FILE -> value in the device\n"
    "With --tsv it prints instead the rows of the window's \"Сравнение с устройством\": a\n"
    "caption line, then per difference the page, the item, the field as the page words it, the\n"
    "value in FILE and the value in the device as the page shows them, separated by tabs.\n"
    "Standard error ends with \"Нет различий\" or \"Устройство отличается от файла\".\n\n"
    ZV_CLI_DEVICE_OPTIONS_HELP
    "  --defaults FILE     the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 equal, 1 different or failed (a failed read is never \"equal\"; the message\n"
    "says why), 2 wrong usage"};

}  // namespace zv::cli
