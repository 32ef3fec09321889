#pragma once
// The settings file (.dat): version 3 is written; versions 3, 2 and header-less files are read.
#include <string>

#include "model/configuration.h"
#include "model/defaults_file.h"
#include "model/feedback.h"

namespace zv {

// Writes through a temporary file beside the target, renamed into place, so a failed save
// never destroys the previous file. False with a reason in `error` on failure.
bool SaveSettingsFile(const Configuration& c, const std::string& path, std::string& error);

// Resets the configuration with SetDefaults, then reads the file. False when the file cannot
// be opened (the configuration then holds the defaults).
bool OpenSettingsFile(Configuration& c, const DefaultsFile& defaults, const std::string& path,
                      Feedback& feedback);

}  // namespace zv
