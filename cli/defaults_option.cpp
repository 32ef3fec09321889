#include "cli/defaults_option.h"

#include <filesystem>
#include <iostream>

#include "model/defaults_crc.h"

namespace zv::cli {

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

std::string DefaultsPath(const ParsedArgs& args) {
  if (auto given = args.Value(kDefaultsOption.Name)) return *given;
  return (std::filesystem::path(ExecutableFolder()) / "ZavIved.ini").string();
}

bool CheckDefaults(const std::string& path, Feedback& feedback) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    CheckDefaultsCrc(path, feedback);
    std::cerr << "zuzavizar-cli: defaults file " << path << ": no such file (see --defaults)\n";
    return false;
  }
  if (CheckDefaultsCrc(path, feedback) == 0) return true;
  std::cerr << "zuzavizar-cli: defaults file " << path
            << ": after an intended edit, 'zuzavizar-cli ini-crc FILE --fix' stores its new "
               "integrity value\n";
  return false;
}

}  // namespace zv::cli
