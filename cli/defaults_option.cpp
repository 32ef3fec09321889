/*
 * Finds the defaults file for a run: either the --defaults path or the place FindProgramFolders
 * chooses next to the running executable. Either way the file must be a regular file and pass
 * CheckDefaultsCrc. OpenWithDefaults adds the reading of a settings file with that defaults file.
 * Each failure writes its reason to stderr and yields no value.
 */
#include "cli/defaults_option.h"

#include <filesystem>
#include <iostream>
#include <vector>

#include "model/defaults_crc.h"
#include "model/program_folders.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

// With --defaults given, only that one path is reported; otherwise every path tried is listed.
void ReportNotFound(const std::vector<std::string>& tried, bool given) {
  if (given) {
    std::cerr << "zuzavizar-cli: defaults file not found: " << tried.front() << " (--defaults)\n";
    return;
  }
  std::cerr << "zuzavizar-cli: defaults file not found; looked at:\n";
  for (const std::string& path : tried) std::cerr << "  " << path << "\n";
  std::cerr << "(--defaults FILE names one)\n";
}

}  // namespace

std::optional<DefaultsFile> CheckedDefaults(const ParsedArgs& args, Feedback& feedback) {
  const std::optional<std::string> given = args.Value(kDefaultsOption.Name);
  // A given path is wrapped in a ProgramFolders of its own, so the same existence check and report
  // serve both sources.
  const ProgramFolders folders =
      given ? ProgramFolders{{}, *given, {}, {}, false, true, {*given}}
            : FindProgramFolders(RunningExecutableDir());
  // The error_code overload makes an unreadable or missing path count as "not found" instead of
  // throwing.
  std::error_code ec;
  if (!folders.Found || !std::filesystem::is_regular_file(folders.DefaultsPath, ec)) {
    ReportNotFound(folders.Tried, given.has_value());
    return std::nullopt;
  }
  // A zero result means the check passed; on failure the feedback has shown its own message, and
  // the line below adds how to reseal the file.
  if (CheckDefaultsCrc(folders.DefaultsPath, feedback) == 0) return DefaultsFile(folders.DefaultsPath);
  std::cerr << "zuzavizar-cli: defaults file " << folders.DefaultsPath
            << ": after an intended edit, 'zuzavizar-cli ini-crc FILE --fix' stores its new "
               "integrity value\n";
  return std::nullopt;
}

std::optional<DefaultsFile> OpenWithDefaults(const ParsedArgs& args, const std::string& path,
                                             Configuration& c, Feedback& feedback) {
  std::optional<DefaultsFile> defaults = CheckedDefaults(args, feedback);
  // The defaults file is dropped when the settings file is not Read, so callers check a single
  // optional.
  if (defaults && OpenSettingsFile(c, *defaults, path, feedback) != SettingsFileStatus::Read)
    defaults.reset();
  return defaults;
}

}  // namespace zv::cli
