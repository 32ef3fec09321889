/*
 * Implements the restart command. It accepts only the port, password and baud options, opens a
 * DeviceLine on stderr feedback and applies those options to its port. It then asks RestartDevice
 * to restart the device with the password.
 */
#include "cli/restart_command.h"

#include "cli/arguments.h"
#include "cli/device_line.h"
#include "cli/device_options.h"
#include "cli/stderr_feedback.h"
#include "link/device_protocol.h"

namespace zv::cli {
namespace {

int RunRestart(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kPortOption, kPasswordOption, kBaudOption}, parsed, error))
    return UsageError(kRestartCommand, error);
  // No positionals are accepted.
  if (!parsed.Positionals.empty()) return UsageError(kRestartCommand);
  DeviceOptions options;
  if (!ReadDeviceOptions(parsed, options, error)) return UsageError(kRestartCommand, error);

  StderrFeedback feedback;
  DeviceLine line(feedback);
  ComPort& port = line.Port();
  ApplyDeviceOptions(options, port);
  // A result of 0 from RestartDevice means restarted; any other result gives kExitFailure.
  return RestartDevice(port, options.Password) == 0 ? kExitOk : kExitFailure;
}

}  // namespace

const CliCommand kRestartCommand = {
    "restart", "--port COMn|PATH [--password DIGITS] [--baud N]",
    "restart the device", RunRestart,
    "Does what \"Перезапуск\" on the page \"Программирование\" does: opens the port, takes\n"
    "access with the engineer password, restarts the device and closes the port.\n\n"
    ZV_CLI_DEVICE_OPTIONS_HELP
    "\nexit code: 0 restarted, 1 failed (the message says why), 2 wrong usage"};

}  // namespace zv::cli
