#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// diff A.dat B.dat: the values that differ, one per line; exit code 1 when they differ.
extern const CliCommand kDiffCommand;

}  // namespace zv::cli
