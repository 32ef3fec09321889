/*
 * Implements the upgrade command. It opens IN through OpenWithDefaults and saves the resulting
 * configuration as OUT with SaveSettingsFile. Reading the older version and writing the current
 * one happen entirely inside those two calls, so this code only checks arguments and reports.
 */
#include "cli/upgrade_command.h"

#include <iostream>

#include "cli/arguments.h"
#include "cli/defaults_option.h"
#include "cli/stderr_feedback.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

int RunUpgrade(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kDefaultsOption}, parsed, error)) return UsageError(kUpgradeCommand, error);
  if (parsed.Positionals.size() != 2) return UsageError(kUpgradeCommand);
  const std::string& in = parsed.Positionals[0];
  // in and out may name the same file; nothing here treats that case apart.
  const std::string& out = parsed.Positionals[1];

  StderrFeedback feedback;
  Configuration c;
  if (!OpenWithDefaults(parsed, in, c, feedback)) return kExitFailure;
  if (!SaveSettingsFile(c, out, error)) {
    feedback.Error(error);
    return kExitFailure;
  }
  // The confirmation goes to stderr, leaving stdout empty.
  std::cerr << "upgrade: " << in << " saved as " << out << "\n";
  return kExitOk;
}

}  // namespace

const CliCommand kUpgradeCommand = {
    "upgrade", "IN.dat OUT.dat [--defaults FILE]",
    "save a settings file of an older version in the current version", RunUpgrade,
    "Opens IN.dat as the window's \"Открыть\" does (version 3, version 2, or a file without a\n"
    "header; events the defaults file has added since are inserted) and saves it as OUT.dat\n"
    "in the current version. OUT.dat may be IN.dat; it is replaced only once the new file has\n"
    "been written whole.\n\n"
    "  --defaults FILE  the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 saved, 1 IN.dat cannot be read or OUT.dat cannot be written, 2 wrong usage"};

}  // namespace zv::cli
