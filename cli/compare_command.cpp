#include "cli/compare_command.h"

#include <iostream>

#include "cli/arguments.h"
#include "cli/config_json.h"
#include "cli/defaults_option.h"
#include "cli/device_line.h"
#include "cli/device_options.h"
#include "cli/factory_layout.h"
#include "cli/json_diff.h"
#include "cli/stderr_feedback.h"
#include "link/device_commands.h"
#include "link/setup_info.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

int RunCompare(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kPortOption, kPasswordOption, kBaudOption, kDefaultsOption}, parsed, error))
    return UsageError(kCompareCommand, error);
  if (parsed.Positionals.size() != 1) return UsageError(kCompareCommand);
  DeviceOptions options;
  if (!ReadDeviceOptions(parsed, options, error)) return UsageError(kCompareCommand, error);

  StderrFeedback feedback;
  const std::optional<DefaultsFile> found = CheckedDefaults(parsed, feedback);
  if (!found) return kExitFailure;
  const DefaultsFile& defaults = *found;
  Configuration file;
  if (OpenSettingsFile(file, defaults, parsed.Positionals[0], feedback) != SettingsFileStatus::Read)
    return kExitFailure;

  // The device as `read` gives it, into memory only.
  Configuration device;
  SetDefaults(device, defaults);
  DeviceInfo info;
  ReadOptions readOptions;
  readOptions.Info = &info;
  DeviceLine line(feedback);
  ComPort& port = line.Port();
  ApplyDeviceOptions(options, port);
  if (ReadDeviceCommand(port, options.Password, device, defaults, readOptions) != 0) return kExitFailure;

  // The file as programming it into this device and reading it back would give it; the time of
  // programming is the device's own, which no file can know beforehand.
  if (!NormalizeConfiguration(file, FactoryLayout(info), defaults, LocalNow(), feedback)) return kExitFailure;
  file.ConfigStamp = device.ConfigStamp;
  file.CurrentFileName = device.CurrentFileName;

  const std::vector<std::string> lines = DiffJson(ConfigurationToJson(file), ConfigurationToJson(device));
  for (const std::string& line : lines) std::cout << line << "\n";
  if (!std::cout.flush()) return kExitFailure;
  return lines.empty() ? kExitOk : kExitFailure;
}

}  // namespace

const CliCommand kCompareCommand = {
    "compare", "FILE.dat --port COMn|PATH [--password DIGITS] [--baud N] [--defaults FILE]",
    "list the values in which the device differs from a settings file", RunCompare,
    "Reads the device as 'read' does, into memory only, and compares it with FILE.dat as\n"
    "programming it and reading it back gives it ('normalize'): what the device format does\n"
    "not keep and the time of programming never count. Prints one line per value that\n"
    "differs, as 'diff FILE.dat DEVICE' would:\n"
    "  /JSON/pointer/path: value in FILE -> value in the device\n\n"
    ZV_CLI_DEVICE_OPTIONS_HELP
    "  --defaults FILE     the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 equal, 1 different or failed (a failed read is never \"equal\"; the message\n"
    "says why), 2 wrong usage"};

}  // namespace zv::cli
