// The modem capture file: its marks around the received bytes, replacing and adding to a file,
// new files readable by their owner only, and failures that stop the capture and say why
// instead of leaving the user believing traffic is recorded. Also the saved terminal text.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "loader/capture_file.h"
#include "model/file_menu.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

using test::TempDir;

// Every call gives the next second, so that each mark shows which call wrote it.
class StepTime : public CaptureTimeSource {
 public:
  CaptureStamp Now() override { return {"13.12.2026", "10:00:0" + std::to_string(calls_++)}; }

 private:
  int calls_ = 0;
};

const uint8_t kAtExchange[] = {'A', 'T', '\r', '\r', '\n', 'O', 'K', '\r', '\n', 0x00, 0xFF};

int Permissions(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(CaptureFile, RecordsTheBytesUnchangedBetweenItsMarks) {
  TempDir dir;
  StepTime time;
  CaptureFile capture(time);
  const std::string path = dir.File("log.cap");
  ASSERT_TRUE(capture.Start(path, CaptureMode::Replace)) << capture.Error();
  EXPECT_TRUE(capture.On());
  EXPECT_TRUE(capture.CtsChanged(true));
  EXPECT_TRUE(capture.Received(kAtExchange, sizeof kAtExchange));
  EXPECT_TRUE(capture.CtsChanged(false));
  // Each hand-over is in the file at once: a crash keeps it.
  const std::string captured =
      "\n[Capture: 13.12.2026 10:00:00]\n"
      "\n[Cts On: 10:00:01]\n" +
      std::string(reinterpret_cast<const char*>(kAtExchange), sizeof kAtExchange) +
      "\n[Cts Off: 10:00:02]\n";
  EXPECT_EQ(TempDir::Read(path), captured);
  EXPECT_TRUE(capture.Stop());
  EXPECT_FALSE(capture.On());
  EXPECT_EQ(TempDir::Read(path), captured + "\n[End: 13.12.2026 10:00:03]\n");
  // A new file is its owner's only: typed PIN codes come back in the modem's echo.
  EXPECT_EQ(Permissions(path), 0600);

  // Off, nothing is written and nothing fails; stopping again changes nothing.
  const std::string before = TempDir::Read(path);
  EXPECT_TRUE(capture.Received(kAtExchange, sizeof kAtExchange));
  EXPECT_TRUE(capture.CtsChanged(true));
  EXPECT_TRUE(capture.Stop());
  EXPECT_EQ(TempDir::Read(path), before);
}

TEST(CaptureFile, ReplacesOrAddsToAnExistingFile) {
  for (const CaptureMode mode : {CaptureMode::Replace, CaptureMode::Append}) {
    TempDir dir;
    const std::string path = dir.Write("old.cap", "old content");
    ::chmod(path.c_str(), 0640);
    StepTime time;
    {
      CaptureFile capture(time);
      ASSERT_TRUE(capture.Start(path, mode)) << capture.Error();
      EXPECT_TRUE(capture.Received(kAtExchange, 2));
    }  // the end of the capture object ends the capture with its mark
    const std::string fresh = "\n[Capture: 13.12.2026 10:00:00]\nAT\n[End: 13.12.2026 10:00:01]\n";
    EXPECT_EQ(TempDir::Read(path), (mode == CaptureMode::Append ? "old content" : "") + fresh);
    EXPECT_EQ(Permissions(path), 0640);  // the owner's choice for an existing file stays
  }
}

TEST(CaptureFile, AFileThatCannotBeOpenedLeavesTheCaptureOffAndSaysWhy) {
  TempDir dir;
  const std::string notAFolder = dir.Write("plain", "x");
  StepTime time;
  CaptureFile capture(time);
  const std::string path = notAFolder + "/log.cap";
  EXPECT_FALSE(capture.Start(path, CaptureMode::Replace));
  EXPECT_FALSE(capture.On());
  EXPECT_EQ(capture.Error(),
            "Невозможно открыть файл записи\r\n" + path + "\r\nПуть к папке указан неверно");
  EXPECT_TRUE(capture.Stop());
}

TEST(CaptureFile, AFailedWriteStopsTheCaptureAndSaysWhy) {
  // A full disk from the start: the start mark cannot be written.
  {
    StepTime time;
    CaptureFile capture(time);
    EXPECT_FALSE(capture.Start("/dev/full", CaptureMode::Append));
    EXPECT_FALSE(capture.On());
    EXPECT_EQ(capture.Error(),
              "Ошибка записи в файл\r\n/dev/full\r\nНет места на диске\r\nЗапись остановлена.");
  }
  // A file that reaches its size limit in the middle of a capture.
  TempDir dir;
  const std::string path = dir.File("limited.cap");
  StepTime time;
  CaptureFile capture(time);
  ASSERT_TRUE(capture.Start(path, CaptureMode::Replace)) << capture.Error();
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::vector<uint8_t> burst(100, 'x');
  const bool written = capture.Received(burst.data(), burst.size());
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(capture.On());
  EXPECT_EQ(capture.Error(), "Ошибка записи в файл\r\n" + path +
                                 "\r\nПревышен допустимый размер файла\r\nЗапись остановлена.");
  // The capture is over: later hand-overs write nothing.
  const std::string kept = TempDir::Read(path);
  EXPECT_LE(kept.size(), 64u);
  EXPECT_TRUE(capture.Received(burst.data(), burst.size()));
  EXPECT_EQ(TempDir::Read(path), kept);
}

TEST(CaptureFile, StartingAgainEndsTheCaptureUnderWay) {
  TempDir dir;
  StepTime time;
  CaptureFile capture(time);
  ASSERT_TRUE(capture.Start(dir.File("a.cap"), CaptureMode::Replace));
  ASSERT_TRUE(capture.Start(dir.File("b.cap"), CaptureMode::Replace));
  EXPECT_EQ(capture.Path(), dir.File("b.cap"));
  EXPECT_EQ(TempDir::Read(dir.File("a.cap")),
            "\n[Capture: 13.12.2026 10:00:00]\n\n[End: 13.12.2026 10:00:01]\n");
}

TEST(TerminalSave, IsSavedAsWindowsLinesReadableByTheOwnerOnly) {
  TempDir dir;
  const std::string path = dir.File("x.cap");
  std::string error;
  ASSERT_TRUE(SaveTerminalText(path, {"AT", "", "\xCF\xF0\xE8\xE2\xE5\xF2", "OK"}, error)) << error;
  EXPECT_EQ(TempDir::Read(path), "AT\r\n\r\n\xCF\xF0\xE8\xE2\xE5\xF2\r\nOK\r\n");
  EXPECT_EQ(Permissions(path), 0600);
  ASSERT_TRUE(SaveTerminalText(path, {}, error));
  EXPECT_EQ(TempDir::Read(path), "");

  const std::string missing = dir.File("missing/x.cap");
  EXPECT_FALSE(SaveTerminalText(missing, {"AT"}, error));
  EXPECT_EQ(error, "Невозможно сохранить файл\r\n" + missing + "\r\nПапка не найдена");
}

TEST(CaptureNames, GetTheirExtensionOnlyWhenTheyHaveNone) {
  const struct {
    const char* chosen;
    const char* path;
  } cases[] = {
      {"/tmp/log", "/tmp/log.cap"},
      {"/tmp/log.cap", "/tmp/log.cap"},
      {"/tmp/log.txt", "/tmp/log.txt"},
      {"/tmp/a.b/log", "/tmp/a.b/log.cap"},
      {"C:\\a.b\\log", "C:\\a.b\\log.cap"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithDefaultExtension(c.chosen, kCaptureExtension), c.path) << c.chosen;
}

TEST(CaptureNames, TheFolderIsMadeBesideTheExecutableOrTheExecutablesFolderServes) {
  TempDir dir;
  EXPECT_EQ(PrepareFolderBeside(dir.File(""), kCaptureFolderName),
            (std::filesystem::path(dir.File("")) / "Capture").string());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("Capture")));
  const std::string plain = dir.Write("plain", "x");
  EXPECT_EQ(PrepareFolderBeside(plain, kCaptureFolderName), plain);
}

}  // namespace
}  // namespace zv
