/*
 * Implements the show command. It opens one settings file with its defaults and prints
 * ConfigurationToJson of it on stdout, indented by two spaces, while errors go to stderr through
 * StderrFeedback.
 */
#include "cli/show_command.h"

#include <iostream>

#include "cli/arguments.h"
#include "cli/config_json.h"
#include "cli/defaults_option.h"
#include "cli/stderr_feedback.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

int RunShow(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kDefaultsOption}, parsed, error)) return UsageError(kShowCommand, error);
  if (parsed.Positionals.size() != 1) return UsageError(kShowCommand);

  StderrFeedback feedback;
  Configuration c;
  if (!OpenWithDefaults(parsed, parsed.Positionals[0], c, feedback)) return kExitFailure;
  std::cout << ConfigurationToJson(c).dump(2) << "\n";
  // The stream state after the flush decides the exit code, so a failed write to stdout, such as
  // to a closed pipe, ends with kExitFailure instead of success.
  return std::cout.flush() ? kExitOk : kExitFailure;
}

}  // namespace

const CliCommand kShowCommand = {
    "show", "FILE.dat [--defaults FILE]",
    "print a settings file as JSON (UTF-8)", RunShow,
    "Opens the settings file as the window's \"Открыть\" does (versions 3 and 2 and files\n"
    "without a header) and prints every saved value under the model's names, texts in UTF-8.\n"
    "The JSON holds the passwords and PIN code that the file holds.\n\n"
    "  --defaults FILE  the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 printed, 1 the file or the defaults file cannot be read, 2 wrong usage"};

}  // namespace zv::cli
