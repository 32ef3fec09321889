#pragma once
// The defaults file of a run: the file given with --defaults, otherwise the one the window
// program would use (FindProgramFolders: beside the executable, else the user's copy of the
// installed file). Like the window, the tool refuses to work with a defaults file that fails
// its integrity check.
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "model/configuration.h"
#include "model/defaults_file.h"
#include "model/feedback.h"

namespace zv::cli {

inline constexpr OptionSpec kDefaultsOption{"--defaults", true};

// The defaults file once it has been found and has passed its check; otherwise nothing, with
// the reason on stderr: a missing file names every place looked at, a damaged one gets the
// window's message and how to reseal an edited file.
std::optional<DefaultsFile> CheckedDefaults(const ParsedArgs& args, Feedback& feedback);

// Reads the settings file `path` into `c` with the run's checked defaults file, which it
// returns for commands that go on using it; nothing when either cannot be used (the reason is
// on stderr).
std::optional<DefaultsFile> OpenWithDefaults(const ParsedArgs& args, const std::string& path,
                                             Configuration& c, Feedback& feedback);

}  // namespace zv::cli
