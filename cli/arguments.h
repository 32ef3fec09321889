#pragma once
// The options of a subcommand: "--name value", "--name=value" or a flag, anywhere among the
// positional arguments; "--" ends the options, so a text that begins with "-" can follow it.
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "cli/cli_command.h"

namespace zv::cli {

struct OptionSpec {
  const char* Name;  // "--port", "-o"
  bool TakesValue;
};

struct ParsedArgs {
  std::vector<std::string> Positionals;
  std::map<std::string, std::string> Values;
  std::set<std::string> Flags;

  bool Has(const std::string& flag) const { return Flags.count(flag) != 0; }
  std::optional<std::string> Value(const std::string& option) const;
};

// False with `error` set for an unknown option, a missing value or an option given twice.
bool ParseArgs(const Args& args, std::initializer_list<OptionSpec> specs, ParsedArgs& out,
               std::string& error);

}  // namespace zv::cli
