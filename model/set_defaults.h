#pragma once
// Returns the configuration to its known state, reading names and defaults from the
// defaults file. The window refreshes its pages and title afterwards.
#include "model/configuration.h"
#include "model/defaults_file.h"

namespace zv {

void SetDefaults(Configuration& c, const DefaultsFile& defaults);

}  // namespace zv
