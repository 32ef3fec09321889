/*
 * Declares kReportCommand, the report command defined in report_command.cpp.
 */
#pragma once
#include "cli/cli_command.h"

namespace zv::cli {

extern const CliCommand kReportCommand;

}  // namespace zv::cli
