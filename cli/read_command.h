#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// read --port … -o OUT.dat: reads the device's configuration into a settings file.
extern const CliCommand kReadCommand;

}  // namespace zv::cli
