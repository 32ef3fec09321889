/*
 * Implements the program command. The arguments and device options are checked and the settings
 * file is opened with its defaults. It then opens a DeviceLine on stderr feedback, applies the
 * port options and hands the configuration to ProgramDeviceCommand with the verify, backup and
 * defaults choices. Usage problems are reported before any file or port is touched.
 */
#include "cli/program_command.h"

#include "cli/arguments.h"
#include "cli/defaults_option.h"
#include "cli/device_line.h"
#include "cli/device_options.h"
#include "cli/stderr_feedback.h"
#include "link/device_commands.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

// The second field marks whether the option takes a value: --verify is a bare switch read with
// Has, while --backup DIR carries a folder read with Value.
constexpr OptionSpec kVerifyOption{"--verify", false};
constexpr OptionSpec kBackupOption{"--backup", true};

int RunProgram(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kPortOption, kPasswordOption, kBaudOption, kDefaultsOption, kVerifyOption,
                                kBackupOption}, parsed, error))
    return UsageError(kProgramCommand, error);
  if (parsed.Positionals.size() != 1) return UsageError(kProgramCommand);
  DeviceOptions options;
  if (!ReadDeviceOptions(parsed, options, error)) return UsageError(kProgramCommand, error);

  StderrFeedback feedback;
  Configuration c;
  const std::optional<DefaultsFile> found = OpenWithDefaults(parsed, parsed.Positionals[0], c, feedback);
  if (!found) return kExitFailure;
  const DefaultsFile& defaults = *found;

  DeviceLine line(feedback);
  // The port belongs to line and stays valid only while line lives, which covers the whole
  // programming call below.
  ComPort& port = line.Port();
  ApplyDeviceOptions(options, port);
  ProgramOptions programOptions;
  programOptions.Verify = parsed.Has(kVerifyOption.Name);
  // Empty when --backup is absent.
  programOptions.BackupFolder = parsed.Value(kBackupOption.Name).value_or("");
  // Points at the local defaults, which outlive the call that uses them.
  programOptions.Defaults = &defaults;
  // ProgramDeviceCommand reports success as 0; any other value becomes kExitFailure.
  return ProgramDeviceCommand(port, options.Password, c, programOptions) == 0 ? kExitOk : kExitFailure;
}

}  // namespace

const CliCommand kProgramCommand = {
    "program", "FILE.dat --port COMn|PATH [--password DIGITS] [--baud N] [--verify] [--backup DIR] [--defaults FILE]",
    "program a settings file into the device", RunProgram,
    "Does what \"Загрузить\" on the page \"Программирование\" does: opens the port, takes access\n"
    "with the engineer password, writes the whole configuration and closes the port. A terminal\n"
    "shows the progress. FILE.dat is not changed.\n\n"
    ZV_CLI_DEVICE_OPTIONS_HELP
    "  --verify            read the written configuration segment back and compare it byte for\n"
    "                      byte; a difference is reported with its address range and fails the\n"
    "                      run. Without it a write the device stored wrongly still reports\n"
    "                      success, since the device acknowledges every chunk it received.\n"
    "  --backup DIR        before writing, read the device's own configuration and keep it\n"
    "                      in DIR as YYYY-MM-DD_HHMMSS_<device address>.dat (at most 100 per\n"
    "                      address, the oldest removed); when that read or save fails nothing\n"
    "                      is written\n"
    "  --defaults FILE     the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 programmed (and verified), 1 failed (the message says why), 2 wrong usage"};

}  // namespace zv::cli
