/*
 * Splits a subcommand's arguments into positionals, option values and flags, checked against a
 * list of known options. Options may come in any order among the positionals.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace zv::cli {

std::optional<std::string> ParsedArgs::Value(const std::string& option) const {
  const auto found = Values.find(option);
  if (found == Values.end()) return std::nullopt;
  return found->second;
}

bool ParseArgs(const Args& args, std::initializer_list<OptionSpec> specs, ParsedArgs& out,
               std::string& error) {
  // Results from an earlier call are cleared first.
  out = {};
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" or an empty argument counts as positional, as does everything after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      out.Positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // For example, "--port=COM1" gives the name "--port" and the value "COM1", while "--port="
    // gives an empty value.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto known = std::find_if(specs.begin(), specs.end(),
                                   [&](const OptionSpec& s) { return name == s.Name; });
    if (known == specs.end()) {
      error = "unknown option '" + name + "'";
      return false;
    }
    // A repeat is refused whether the option was first seen as a value or as a flag.
    if (out.Values.count(name) || out.Flags.count(name)) {
      error = "option '" + name + "' given twice";
      return false;
    }
    if (!known->TakesValue) {
      if (equals != std::string::npos) {
        error = "option '" + name + "' takes no value";
        return false;
      }
      out.Flags.insert(name);
    } else if (equals != std::string::npos) {
      out.Values[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      out.Values[name] = args[++i];
    } else {
      error = "option '" + name + "' needs a value";
      return false;
    }
  }
  return true;
}

}  // namespace zv::cli
