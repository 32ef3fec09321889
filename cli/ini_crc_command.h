#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// ini-crc FILE [--fix]: prints the integrity value of a defaults file; with --fix stores it.
extern const CliCommand kIniCrcCommand;

}  // namespace zv::cli
