/*
 * Implements the "firmware" subcommand in two modes. With --check it only loads the firmware file
 * and prints its block count and address range. Otherwise it validates the options, builds
 * FirmwareRunSettings for a direct or a modem (--remote) run, and opens the port with
 * LoaderFastBaud. It then hands the port and a ProgressView to FirmwareRun. Only the result
 * Programmed gives exit code 0.
 */
#include "cli/firmware_command.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/arguments.h"
#include "cli/device_line.h"
#include "cli/device_options.h"
#include "cli/stderr_feedback.h"
#include "loader/firmware_file.h"
#include "loader/firmware_run.h"

namespace zv::cli {
namespace {

constexpr OptionSpec kCheckOption{"--check", false};
constexpr OptionSpec kRemoteOption{"--remote", false};
constexpr OptionSpec kPhoneOption{"--phone", true};
constexpr OptionSpec kPinOption{"--pin", true};
constexpr const char* kPinVariable = "ZV_SIM_PIN";

// The run's progress goes to the terminal's progress line.
class ProgressView : public LoaderView {
 public:
  explicit ProgressView(Feedback& feedback) : feedback_(feedback) {}
  void SetProgressMax(int max) override { feedback_.SetProgressMax(max); }
  void SetProgress(int position) override { feedback_.SetProgress(position); }

 private:
  Feedback& feedback_;
};

// At least four uppercase hex digits: 0x1F gives "0x001F", and wider values grow past four.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

int Check(const std::string& path, Feedback& feedback) {
  FirmwareImage image;
  // A refusal that tests true means the file was rejected as a whole; its caption and text are
  // shown as an error.
  if (FirmwareRefusal refused = LoadFirmwareFile(path, image)) {
    feedback.Message(refused.Text, refused.Caption, MessageIcon::Error);
    return kExitFailure;
  }
  uint32_t first = 0, last = 0;
  // `last` is taken as the start of the final block, so adding kBootBlockSize - 1 prints that
  // block's last byte.
  image.DataRange(first, last);
  std::cout << image.BlockCount() << " blocks, " << Hex(first) << " … " << Hex(last + kBootBlockSize - 1)
            << "\n";
  return kExitOk;
}

int RunFirmware(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kPortOption, kCheckOption, kRemoteOption, kPhoneOption, kPinOption}, parsed,
                 error))
    return UsageError(kFirmwareCommand, error);
  if (parsed.Positionals.size() != 1) return UsageError(kFirmwareCommand);
  const std::string& path = parsed.Positionals[0];
  StderrFeedback feedback;
  if (parsed.Has(kCheckOption.Name)) {
    // --check refuses --port and --remote, because it only reads the file.
    if (parsed.Value(kPortOption.Name) || parsed.Has(kRemoteOption.Name))
      return UsageError(kFirmwareCommand, "--check only reads the file");
    return Check(path, feedback);
  }

  DeviceOptions options;
  // The option list has no --password or --baud, but ReadDeviceOptions still reads ZV_PASSWORD
  // from the environment, and a value that is not digits stops the command here.
  if (!ReadDeviceOptions(parsed, options, error)) return UsageError(kFirmwareCommand, error);
  FirmwareRunSettings settings;
  settings.Path = path;
  settings.Remote = parsed.Has(kRemoteOption.Name);
  settings.Phone = parsed.Value(kPhoneOption.Name).value_or("");
  // The --pin option wins over ZV_SIM_PIN.
  if (const auto pin = parsed.Value(kPinOption.Name))
    settings.Pin = *pin;
  else if (const char* fromEnvironment = std::getenv(kPinVariable))
    settings.Pin = fromEnvironment;
  if (settings.Remote && settings.Phone.empty())
    return UsageError(kFirmwareCommand, "--remote needs --phone");
  // Only --phone or --pin given as options are refused without --remote; a PIN that comes only
  // from ZV_SIM_PIN is accepted.
  if (!settings.Remote && (parsed.Value(kPhoneOption.Name) || parsed.Value(kPinOption.Name)))
    return UsageError(kFirmwareCommand, "--phone and --pin belong to --remote");

  DeviceLine line(feedback);
  ComPort& port = line.Port();
  ApplyDeviceOptions(options, port);
  // Set after ApplyDeviceOptions, so the loader's fast speed is in place when the run starts.
  port.LoaderFastBaud = true;
  ProgressView view(feedback);
  FirmwareRun run(port, view);
  // Any result other than Programmed is a failure.
  return run.Run(settings) == FirmwareRunResult::Programmed ? kExitOk : kExitFailure;
}

}  // namespace

const CliCommand kFirmwareCommand = {
    "firmware", "FILE (--port COMn|PATH [--remote --phone N [--pin P]] | --check)",
    "write firmware into the device (the loader)", RunFirmware,
    "Does what \"Запрограммировать\" in the window \"Загрузчик\" does: reads the firmware file\n"
    "(Intel HEX when its extension contains \"hex\", otherwise a container), refuses it whole\n"
    "when it is damaged, opens the port at 115200, erases the device's program memory, writes\n"
    "the image in 64-byte blocks and finishes.\n\n"
    "  --port COMn|PATH    COM1 … COM8 (mapped to a device file by ZV_COM1 … ZV_COM8, otherwise\n"
    "                      /dev/ttyS0 … /dev/ttyS7) or a device path such as /dev/ttyUSB0\n"
    "  --remote            through a GSM modem on the port that calls the device\n"
    "  --phone N           the device's number to dial (remote)\n"
    "  --pin P             the modem SIM's PIN, sent only when the SIM asks for it; the\n"
    "                      environment variable ZV_SIM_PIN gives it without showing it in the\n"
    "                      process list\n"
    "  --check             only read the file: print its block count and address range\n"
    "\nexit code: 0 programmed (or the file is usable), 1 failed (the message says why),\n"
    "2 wrong usage"};

}  // namespace zv::cli
