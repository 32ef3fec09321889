#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// restart --port …: restarts the device ("Перезапуск").
extern const CliCommand kRestartCommand;

}  // namespace zv::cli
