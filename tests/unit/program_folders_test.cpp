// Where the window program and the command-line tool find the defaults file and keep their
// files: beside the executable, else the user's copy of the installed file, else the installed
// file; and a list of the places looked at when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "model/program_folders.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

class ProgramFoldersTest : public testing::Test {
 protected:
  ProgramFoldersTest()
      : config_("XDG_CONFIG_HOME", dir.File("config")), data_("XDG_DATA_HOME", dir.File("data")) {
    fs::create_directories(bin);
    fs::create_directories(fs::path(installed).parent_path());
  }
  static void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  test::TempDir dir;
  ScopedEnv config_, data_;
  const std::string bin = dir.File("prefix/bin");
  const std::string installed = dir.File("prefix/share/zuzavizar/ZavIved.ini");
  const std::string userCopy = dir.File("config/zuzavizar/ZavIved.ini");
};

TEST_F(ProgramFoldersTest, AFileBesideTheExecutableMakesTheProgramPortable) {
  dir.Write("prefix/bin/ZavIved.ini", "beside");
  dir.Write("prefix/share/zuzavizar/ZavIved.ini", "installed");
  const ProgramFolders f = FindProgramFolders(bin);
  EXPECT_TRUE(f.Found);
  EXPECT_FALSE(f.Installed);
  EXPECT_EQ(f.DefaultsPath, bin + "/ZavIved.ini");
  EXPECT_EQ(f.DataDir, bin);
  EXPECT_EQ(f.ConfigDir, bin);
  EXPECT_FALSE(fs::exists(userCopy));
}

TEST_F(ProgramFoldersTest, AnInstalledProgramWorksOnTheUsersCopy) {
  dir.Write("prefix/share/zuzavizar/ZavIved.ini", "installed");
  MakeReadOnly(installed);
  ProgramFolders f = FindProgramFolders(bin);
  EXPECT_TRUE(f.Found);
  EXPECT_TRUE(f.Installed);
  EXPECT_EQ(f.DefaultsPath, userCopy);
  EXPECT_EQ(f.DataDir, dir.File("data/zuzavizar"));
  EXPECT_EQ(f.ConfigDir, dir.File("config/zuzavizar"));
  EXPECT_EQ(test::TempDir::Read(userCopy), "installed");
  // The copy is the user's to change, and it is kept on the next start.
  EXPECT_NE(fs::status(userCopy).permissions() & fs::perms::owner_write, fs::perms::none);
  dir.Write("config/zuzavizar/ZavIved.ini", "edited");
  f = FindProgramFolders(bin);
  EXPECT_EQ(f.DefaultsPath, userCopy);
  EXPECT_EQ(test::TempDir::Read(userCopy), "edited");
}

// A configuration folder that cannot be made (here a file stands in its way, which stops root
// as well) leaves the installed file to be read.
TEST_F(ProgramFoldersTest, WithoutACopyOfItsOwnTheInstalledFileIsRead) {
  dir.Write("prefix/share/zuzavizar/ZavIved.ini", "installed");
  dir.Write("config", "not a folder");
  const ProgramFolders f = FindProgramFolders(bin);
  EXPECT_TRUE(f.Found);
  EXPECT_TRUE(f.Installed);
  EXPECT_EQ(f.DefaultsPath, installed);
}

TEST_F(ProgramFoldersTest, NoDefaultsFileListsThePlacesLookedAt) {
  const ProgramFolders f = FindProgramFolders(bin);
  EXPECT_FALSE(f.Found);
  EXPECT_EQ(f.DefaultsPath, bin + "/ZavIved.ini");  // whose check then fails as for any missing file
  EXPECT_EQ(f.Tried, (std::vector<std::string>{bin + "/ZavIved.ini", installed}));
  EXPECT_FALSE(fs::exists(dir.File("config")));
}

// Relative XDG folders are to be ignored; the home folder's defaults stand in for them.
TEST_F(ProgramFoldersTest, TheUserFoldersFollowTheXdgRules) {
  ScopedEnv home("HOME", dir.File("home"));
  EXPECT_EQ(UserConfigHome(), dir.File("config"));
  EXPECT_EQ(UserDataHome(), dir.File("data"));
  {
    ScopedEnv config("XDG_CONFIG_HOME", "relative"), data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(UserConfigHome(), dir.File("home") + "/.config");
    EXPECT_EQ(UserDataHome(), dir.File("home") + "/.local/share");
  }
}

}  // namespace
}  // namespace zv
