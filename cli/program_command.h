#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// program FILE.dat --port …: programs a settings file into the device.
extern const CliCommand kProgramCommand;

}  // namespace zv::cli
