#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// sms compile|expand [--config FILE.dat] [--restore] TEXT: the SMS template language at work.
extern const CliCommand kSmsCommand;

}  // namespace zv::cli
