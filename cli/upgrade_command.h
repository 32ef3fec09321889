#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// upgrade IN.dat OUT.dat: opens a settings file of any readable version, saves the current one.
extern const CliCommand kUpgradeCommand;

}  // namespace zv::cli
