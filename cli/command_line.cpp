// zuzavizar-cli: headless tools around the configurator. Each subcommand lives in its own file;
// adding one means adding its entry to kCommands.
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>

#include "cli/cli_command.h"
#include "cli/compare_command.h"
#include "cli/diff_command.h"
#include "cli/firmware_command.h"
#include "cli/ini_crc_command.h"
#include "cli/normalize_command.h"
#include "cli/program_command.h"
#include "cli/read_command.h"
#include "cli/report_command.h"
#include "cli/restart_command.h"
#include "cli/show_command.h"
#include "cli/sms_command.h"
#include "cli/upgrade_command.h"

namespace zv::cli {
namespace {

// The size 12 equals the number of entries listed, and each pointer is dereferenced when listing
// or dispatching. Their order is the order of the help text.
const std::array<const CliCommand*, 12> kCommands = {
    &kShowCommand,    &kDiffCommand,      &kNormalizeCommand, &kUpgradeCommand, &kReportCommand,
    &kProgramCommand, &kReadCommand,      &kCompareCommand,   &kRestartCommand,
    &kFirmwareCommand, &kSmsCommand,      &kIniCrcCommand,
};

// The caller picks the stream: stderr when no command was given, stdout when help was asked for.
void PrintHelp(std::ostream& out) {
  out << "usage: zuzavizar-cli COMMAND [ARGS...]\n\ncommands:\n";
  for (const CliCommand* c : kCommands)
    out << "  " << c->Name << " " << c->Usage << "\n      " << c->Summary << "\n";
  out << "  --help\n      show this text; 'zuzavizar-cli COMMAND --help' explains a command\n\n"
         "Messages go to stderr, results to stdout. Exit code 0 on success, otherwise not 0.\n"
         "The defaults file is the window program's: ZavIved.ini beside the executable, else the\n"
         "user's copy of the installed one (~/.config/zuzavizar/ZavIved.ini, made on first use);\n"
         "--defaults names another.\n"
         "Environment: ZV_COM1 … ZV_COM8 map the COM names to device files; ZV_PASSWORD gives\n"
         "the engineer password when --password is not given.\n";
}

void PrintCommandHelp(const CliCommand& c) {
  std::cout << "usage: zuzavizar-cli " << c.Name << " " << c.Usage << "\n" << c.Summary << "\n";
  // An empty Details string adds nothing, not even the blank line.
  if (c.Details && *c.Details) std::cout << "\n" << c.Details << "\n";
}

// "--help" among the options (not after "--", where it would be a text).
bool AsksForHelp(const Args& args) {
  // For example, "show -- --help" is not a help request, and "--help" reaches the subcommand as a
  // positional.
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::find(args.begin(), end, "--help") != end;
}

}  // namespace

int UsageError(const CliCommand& command) {
  std::cerr << "usage: zuzavizar-cli " << command.Name << " " << command.Usage << "\n"
            << "(zuzavizar-cli " << command.Name << " --help explains it)\n";
  return kExitUsage;
}

int UsageError(const CliCommand& command, const std::string& why) {
  std::cerr << "zuzavizar-cli " << command.Name << ": " << why << "\n";
  return UsageError(command);
}

int RunCommandLine(int argc, const char* const* argv) {
  // Without a command name, the help goes to stderr and the exit code signals wrong usage.
  if (argc < 2) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(std::cout);
    return kExitOk;
  }
  for (const CliCommand* c : kCommands) {
    if (name != c->Name) continue;
    // The subcommand sees only the arguments after its own name.
    const Args args(argv + 2, argv + argc);
    if (AsksForHelp(args)) {
      PrintCommandHelp(*c);
      return kExitOk;
    }
    // The subcommand's return value becomes the process exit code.
    return c->Run(args);
  }
  // Unknown names are a usage error, exiting with 2.
  std::cerr << "zuzavizar-cli: unknown command '" << name << "' (see --help)\n";
  return kExitUsage;
}

}  // namespace zv::cli
