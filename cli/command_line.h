#pragma once
// The whole command line of zuzavizar-cli: picks the subcommand named by argv[1] and runs it
// with the rest. Returns the process exit code. The soak harness runs it in-process.
namespace zv::cli {

int RunCommandLine(int argc, const char* const* argv);

}  // namespace zv::cli
