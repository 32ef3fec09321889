// zuzavizar-cli: headless tools around the configurator. Each subcommand lives in its own file;
// adding one means adding its entry to kCommands.
#include <array>
#include <iostream>
#include <string>

#include "cli/cli_command.h"
#include "cli/ini_crc_command.h"

namespace zv::cli {
namespace {

const std::array<const CliCommand*, 1> kCommands = {
    &kIniCrcCommand,
};

void PrintHelp(std::ostream& out) {
  out << "usage: zuzavizar-cli COMMAND [ARGS...]\n\ncommands:\n";
  for (const CliCommand* c : kCommands)
    out << "  " << c->Name << " " << c->Usage << "\n      " << c->Summary << "\n";
  out << "  --help\n      show this text\n";
}

}  // namespace

int UsageError(const CliCommand& command) {
  std::cerr << "usage: zuzavizar-cli " << command.Name << " " << command.Usage << "\n";
  return kExitUsage;
}

}  // namespace zv::cli

int main(int argc, char** argv) {
  using namespace zv::cli;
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
    const Args args(argv + 2, argv + argc);
    for (const auto& arg : args)
      if (arg == "--help") {
        std::cout << "usage: zuzavizar-cli " << c->Name << " " << c->Usage << "\n"
                  << c->Summary << "\n";
        return kExitOk;
      }
    return c->Run(args);
  }
  std::cerr << "zuzavizar-cli: unknown command '" << name << "' (see --help)\n";
  return kExitUsage;
}
