#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// compare FILE.dat --port ...: the values in which the device differs from FILE.
extern const CliCommand kCompareCommand;

}  // namespace zv::cli
