/*
 * Implements "diff". The defaults file is checked once, each of the two settings files is read
 * with it, and both are mapped to JSON. The JSON differences are printed as A -> B lines. Any
 * unreadable file or failed write ends with exit code 2 before a verdict, following the diff(1)
 * convention.
 */
#include "cli/diff_command.h"

#include <iostream>

#include "cli/arguments.h"
#include "cli/config_json.h"
#include "cli/defaults_option.h"
#include "cli/json_diff.h"
#include "cli/stderr_feedback.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

// Like diff(1): 0 equal, 1 different, 2 trouble (wrong usage included).
constexpr int kDiffEqual = 0, kDiffDifferent = 1, kDiffTrouble = 2;

int RunDiff(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  // --defaults is the only option accepted.
  if (!ParseArgs(args, {kDefaultsOption}, parsed, error)) return UsageError(kDiffCommand, error);
  if (parsed.Positionals.size() != 2) return UsageError(kDiffCommand);

  StderrFeedback feedback;
  // One checked defaults file serves both settings files.
  const std::optional<DefaultsFile> found = CheckedDefaults(parsed, feedback);
  if (!found) return kDiffTrouble;
  const DefaultsFile& defaults = *found;
  Json sides[2];
  for (int i = 0; i < 2; ++i) {
    // A fresh Configuration for each file, so nothing read for A carries over into B.
    Configuration c;
    // Any status other than Read stops at once; OpenSettingsFile has written the reason to stderr,
    // and nothing has been printed yet.
    if (OpenSettingsFile(c, defaults, parsed.Positionals[size_t(i)], feedback) !=
        SettingsFileStatus::Read)
      return kDiffTrouble;
    sides[i] = ConfigurationToJson(c);
  }
  // A is the "before" side and B the "after" side, so each line shows A's value first.
  const std::vector<std::string> lines = DiffJson(sides[0], sides[1]);
  for (const std::string& line : lines) std::cout << line << "\n";
  // Even after lines were printed, a failed flush is reported as trouble, not as "different".
  if (!std::cout.flush()) return kDiffTrouble;
  return lines.empty() ? kDiffEqual : kDiffDifferent;
}

}  // namespace

const CliCommand kDiffCommand = {
    "diff", "A.dat B.dat [--defaults FILE]",
    "list the values that differ between two settings files", RunDiff,
    "Prints one line per value that differs, in the order of 'show':\n"
    "  /JSON/pointer/path: value in A -> value in B\n"
    "with (none) for a value that only one side has (a record added or removed).\n\n"
    "  --defaults FILE  the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 equal, 1 different, 2 a file cannot be read or wrong usage"};

}  // namespace zv::cli
