/*
 * Implements the read command. It checks the arguments, loads the defaults and starts a
 * configuration from them with SetDefaults. ReadDeviceCommand then fills that configuration over
 * the port, and only after that is it saved, so a failed read leaves OUT untouched.
 */
#include "cli/read_command.h"

#include "cli/arguments.h"
#include "cli/defaults_option.h"
#include "cli/device_line.h"
#include "cli/device_options.h"
#include "cli/stderr_feedback.h"
#include "link/device_commands.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

constexpr OptionSpec kOutputOption{"-o", true};

int RunRead(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kPortOption, kPasswordOption, kBaudOption, kDefaultsOption, kOutputOption},
                 parsed, error))
    return UsageError(kReadCommand, error);
  // read takes no positionals; the output is named only through -o.
  if (!parsed.Positionals.empty()) return UsageError(kReadCommand);
  const std::string out = parsed.Value(kOutputOption.Name).value_or("");
  // An -o with an empty value is refused the same way as a missing -o, since value_or makes both
  // an empty string.
  if (out.empty()) return UsageError(kReadCommand, "-o OUT.dat is needed");
  DeviceOptions options;
  if (!ReadDeviceOptions(parsed, options, error)) return UsageError(kReadCommand, error);

  StderrFeedback feedback;
  const std::optional<DefaultsFile> found = CheckedDefaults(parsed, feedback);
  if (!found) return kExitFailure;
  const DefaultsFile& defaults = *found;
  Configuration c;
  // The read fills a configuration that already holds the defaults, the same ones that are passed
  // to ReadDeviceCommand.
  SetDefaults(c, defaults);

  DeviceLine line(feedback);
  ComPort& port = line.Port();
  ApplyDeviceOptions(options, port);
  // A nonzero result from ReadDeviceCommand ends the run here, before SaveSettingsFile, so no
  // output file is written.
  if (ReadDeviceCommand(port, options.Password, c, defaults) != 0) return kExitFailure;
  if (!SaveSettingsFile(c, out, error)) {
    feedback.Error(error);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const CliCommand kReadCommand = {
    "read", "--port COMn|PATH [--password DIGITS] [--baud N] -o OUT.dat [--defaults FILE]",
    "read the device's configuration into a settings file", RunRead,
    "Does what \"Считать\" on the page \"Программирование\" does: opens the port, takes access\n"
    "with the engineer password, reads the whole configuration and closes the port; then saves\n"
    "it as OUT.dat (written whole or not at all). A terminal shows the progress. A failed read\n"
    "writes nothing.\n\n"
    ZV_CLI_DEVICE_OPTIONS_HELP
    "  -o OUT.dat          the settings file to write\n"
    "  --defaults FILE     the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 read and saved, 1 failed (the message says why), 2 wrong usage"};

}  // namespace zv::cli
