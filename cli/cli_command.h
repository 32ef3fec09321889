#pragma once
// One subcommand of zuzavizar-cli. A subcommand gets its own arguments (after its name),
// writes results to stdout and messages to stderr, and returns the process exit code:
// 0 success, 1 failure, 2 wrong usage.
#include <string>
#include <vector>

namespace zv::cli {

using Args = std::vector<std::string>;

struct CliCommand {
  const char* Name;
  const char* Usage;    // the arguments, e.g. "FILE [--fix]"
  const char* Summary;  // one line for the tool's --help
  int (*Run)(const Args& args);
  const char* Details = "";  // the options and exit codes, for the subcommand's --help
};

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Prints "usage: zuzavizar-cli NAME USAGE" to stderr and returns kExitUsage.
int UsageError(const CliCommand& command);
// The same, after "zuzavizar-cli NAME: why".
int UsageError(const CliCommand& command, const std::string& why);

}  // namespace zv::cli
