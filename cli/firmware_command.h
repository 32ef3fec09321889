#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

// firmware FILE --port … [--remote --phone N --pin P] | firmware FILE --check: the loader.
extern const CliCommand kFirmwareCommand;

}  // namespace zv::cli
