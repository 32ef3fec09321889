/*
 * Implements "ini-crc". It checks that the given defaults file exists and, with --fix, first
 * stores the integrity value in it. It then reads the stored and computed values back through
 * ReadDefaultsCrc and prints the computed one. The command fails unless the stored value matches,
 * so after --fix the read-back also confirms the write.
 */
#include "cli/ini_crc_command.h"

#include <filesystem>
#include <iostream>

#include "model/defaults_crc.h"
#include "model/defaults_file.h"

namespace zv::cli {
namespace {

int RunIniCrc(const Args& args) {
  std::string path;
  bool fix = false;
  // Parsed by hand: --fix may come anywhere, and only the first non-dash argument is the path. A
  // second path, an empty argument or any other dash argument is a usage error; "a.ini b.ini", for
  // example, fails.
  for (const auto& arg : args) {
    if (arg == "--fix") {
      fix = true;
    } else if (path.empty() && !arg.empty() && arg[0] != '-') {
      path = arg;
    } else {
      return UsageError(kIniCrcCommand);
    }
  }
  if (path.empty()) return UsageError(kIniCrcCommand);

  std::error_code ec;
  // The error_code overload keeps errors from throwing; a directory also counts as "no such file".
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::cerr << "ini-crc: " << path << ": no such file\n";
    return kExitFailure;
  }
  // The file is written before it is read, so the printed value and the comparison below describe
  // what is now stored.
  if (fix) {
    DefaultsFile file(path);
    if (!file.WriteIntegrityValue()) {
      std::cerr << "ini-crc: " << path << ": cannot write the integrity value\n";
      return kExitFailure;
    }
  }
  const DefaultsCrcReading reading = ReadDefaultsCrc(path);
  if (!reading.Opened) {
    std::cerr << "ini-crc: " << path << ": cannot be read\n";
    return kExitFailure;
  }
  // The computed value goes to stdout even when the stored one differs, so scripts can capture it
  // either way.
  std::cout << reading.Computed << "\n";
  // Stored is compared as a long, so Computed is converted to long before comparing.
  if (reading.Stored != long(reading.Computed)) {
    std::cerr << "ini-crc: " << path << ": stored value " << reading.Stored
              << " differs; run with --fix to store " << reading.Computed << "\n";
    return kExitFailure;
  }
  if (fix) std::cerr << "ini-crc: " << path << ": value stored\n";
  return kExitOk;
}

}  // namespace

const CliCommand kIniCrcCommand = {
    "ini-crc", "FILE [--fix]",
    "print the integrity value of a defaults file (fails when the stored one differs); "
    "--fix stores it",
    RunIniCrc,
    "Prints the integrity value computed over FILE. Without --fix it fails when the value\n"
    "stored in the file differs (the window program would refuse to start with it); with\n"
    "--fix the computed value is stored, after an intended edit of the file.\n\n"
    "exit code: 0 intact or stored, 1 differs or cannot be read or written, 2 wrong usage"};

}  // namespace zv::cli
