/*
 * Implements the normalize command. It opens a settings file with its defaults and runs it through
 * NormalizeConfiguration. That call uses the factory layout of a device whose software version
 * comes from the file, the defaults, the current local time and the feedback. It then saves the
 * result. A failing step ends the run with kExitFailure, and nothing is saved once a step before
 * saving has failed.
 */
#include "cli/normalize_command.h"

#include "cli/arguments.h"
#include "cli/defaults_option.h"
#include "cli/factory_layout.h"
#include "cli/stderr_feedback.h"
#include "link/setup_info.h"
#include "model/settings_file.h"

namespace zv::cli {
namespace {

// The version a file without one is programmed with: the current device software.
constexpr DeviceInfo kCurrentDevice{0x31, 14, 5, 6};

int RunNormalize(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kDefaultsOption}, parsed, error)) return UsageError(kNormalizeCommand, error);
  // Exactly two positionals, IN and OUT; any other count is a usage error.
  if (parsed.Positionals.size() != 2) return UsageError(kNormalizeCommand);

  StderrFeedback feedback;
  Configuration c;
  const std::optional<DefaultsFile> found = OpenWithDefaults(parsed, parsed.Positionals[0], c, feedback);
  if (!found) return kExitFailure;
  const DefaultsFile& defaults = *found;
  // The device info starts as kCurrentDevice, and only Major and Minor are taken from the file;
  // its other fields always stay those of kCurrentDevice. A file whose version reads 0.0 counts as
  // naming none, so 0.0 keeps kCurrentDevice whole, while 4.0 or 0.3 replaces both Major and
  // Minor.
  DeviceInfo info = kCurrentDevice;
  if (c.DeviceSoftwareVersion[0] != 0 || c.DeviceSoftwareVersion[1] != 0) {
    info.Major = uint8_t(c.DeviceSoftwareVersion[0]);
    info.Minor = uint8_t(c.DeviceSoftwareVersion[1]);
  }
  if (!NormalizeConfiguration(c, FactoryLayout(info), defaults, LocalNow(), feedback)) return kExitFailure;
  if (!SaveSettingsFile(c, parsed.Positionals[1], error)) {
    feedback.Error(error);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

const CliCommand kNormalizeCommand = {
    "normalize", "IN.dat OUT.dat [--defaults FILE]",
    "write a settings file as programming it and reading it back gives it", RunNormalize,
    "Programs IN.dat in memory into a transmitter fresh from the factory (with the device\n"
    "software version IN.dat names, 5.6 when it names none), reads it back as \"Считать\"\n"
    "into a new file does, and saves the result as OUT.dat (written whole or not at all).\n"
    "No device is needed. What differs between IN.dat and OUT.dat ('diff') is what the device\n"
    "format does not keep: destinations without phones, names the setup information does not\n"
    "carry, the time of programming (now), texts in their written forms, and the like.\n"
    "'compare' applies the same to its file.\n\n"
    "  --defaults FILE  the defaults file (default: the one the window program uses)\n\n"
    "exit code: 0 written, 1 failed (the message says why), 2 wrong usage"};

}  // namespace zv::cli
