#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// normalize IN.dat OUT.dat: IN as programming it and reading it back gives it.
extern const CliCommand kNormalizeCommand;

}  // namespace zv::cli
