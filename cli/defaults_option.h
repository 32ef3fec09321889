#pragma once
// The defaults file of a run: ZavIved.ini in the folder of the executable, as for the window
// program, or the file given with --defaults. Like the window, the tool refuses to work with a
// defaults file that fails its integrity check.
#include <string>

#include "cli/arguments.h"
#include "model/feedback.h"

namespace zv::cli {

inline constexpr OptionSpec kDefaultsOption{"--defaults", true};

// The folder of the running executable ("." when it cannot be found out).
std::string ExecutableFolder();

// --defaults FILE when given, otherwise ZavIved.ini beside the executable.
std::string DefaultsPath(const ParsedArgs& args);

// The window's start-up check of the file; false (reported, with how to reseal an edited
// file) when the file is missing or its integrity value does not match.
bool CheckDefaults(const std::string& path, Feedback& feedback);

}  // namespace zv::cli
