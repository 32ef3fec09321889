#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// show FILE.dat: the whole configuration as JSON on stdout.
extern const CliCommand kShowCommand;

}  // namespace zv::cli
