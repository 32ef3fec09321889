#pragma once
// zuzavizar-cli of the build tree run as a process on files in a test's own folder. The
// engineer password of the environment never reaches the tool unless a test gives it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/settings_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zv::test {

class CliFixture : public testing::Test {
 protected:
  void SetUp() override {
    cli = BuiltProgram("zuzavizar-cli");
    if (cli.empty()) GTEST_SKIP() << "zuzavizar-cli is not built in $ZV_BINARY_DIR; build it first";
  }
  // With `onTerminal` its stderr is a terminal, as a user's.
  ProcessResult Cli(std::vector<std::string> args, const EnvChanges& env = {}, bool onTerminal = false) {
    EnvChanges changes = {{"ZV_PASSWORD", std::nullopt}};
    for (const auto& [name, value] : env) changes[name] = value;
    return RunProcess(cli, std::move(args), changes, onTerminal);
  }
  std::string Save(Configuration c, const std::string& name) {
    std::string error;
    const std::string path = dir.File(name);
    EXPECT_TRUE(SaveSettingsFile(c, path, error)) << error;
    return path;
  }
  // `show` of a settings file, parsed.
  nlohmann::ordered_json Show(const std::string& path) {
    const ProcessResult r = Cli({"show", path});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return nlohmann::ordered_json::parse(r.Out);
  }

  std::string cli;
  TempDir dir;
};

}  // namespace zv::test
