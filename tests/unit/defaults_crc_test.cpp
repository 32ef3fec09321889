#include <gtest/gtest.h>

#include <cstdlib>

#include "model/defaults_crc.h"
#include "model/defaults_file.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

// The product's text, then the file the check looked at.
std::string BrokenText(const std::string& path) {
  return "Конфигурационный файл нарушен\r\nпереустановите приложение\r\n\r\n" + path;
}

// A small defaults file and its value (computed once over the text without the value line).
std::string Sealed(const std::string& body) {
  return body + "[$CRC]\n$CRC=" + std::to_string(DefaultsCrcOfText(body)) + "\n";
}

const std::string kBody =
    "[1]\nName=\xCC\xD2\xD1\nServNum=+79168999100\n\n[RelayReaction]\nName1=On\nVal1=1, 153\n";

TEST(DefaultsCrc, KnownValues) {
  EXPECT_EQ(DefaultsCrcOfText("abc"), 9422);
  EXPECT_EQ(DefaultsCrcOfText("abc"), 0x24CE);
  EXPECT_EQ(DefaultsCrcOfText(""), 1);
  EXPECT_EQ(DefaultsCrcOfText(" \t\r\n "), 1);
  EXPECT_EQ(DefaultsCrcOfText("a b\tc\r\n"), 9422);  // separators are not summed
  EXPECT_EQ(DefaultsCrcOfText("abc [$CRC] $CRC=5 x$CRCy"), 9422);  // $CRC tokens are skipped
  EXPECT_NE(DefaultsCrcOfText("abd"), 9422);
  EXPECT_NE(DefaultsCrcOfText("acb"), 9422);
}

TEST(DefaultsCrc, LongTokensAreSummedWhole) {
  const std::string longToken(3000, 'x');
  EXPECT_EQ(DefaultsCrcOfText(longToken), DefaultsCrcOfText(longToken.substr(0, 1500) + " " +
                                                            longToken.substr(1500)));
}

TEST(DefaultsCrc, StoredValueForms) {
  test::TempDir dir;
  test::RecordingFeedback fb;
  struct Case {
    const char* Text;
    int Expected;
  } cases[] = {
      {"abc\n[$CRC]\n$CRC=9422\n", 0},
      {"abc\n[$CRC]\n$CRC=0x24CE\n", 0},
      {"abc\n[$CRC]\n$CRC=0x24ce\n", 0},
      {"abc\n[$CRC]\n$CRC=022316\n", 0},   // leading 0: octal
      {"abc\n[$CRC]\n$CRC=9422abc\n", 0},  // the number ends at the first non-digit
      {"$CRC=1 abc $CRC=9422", 0},         // the last value counts
      {"abc\n[$CRC]\n$CRC=9421\n", 1},
      {"abc\n[$CRC]\n$CRC=\n", 1},
      {"abc\n[$CRC]\n$CRC = 9422\n", 1},   // "=" and the number are then ordinary tokens
      {"abc\n", 1},                        // no value: stored 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckDefaultsCrc(dir.Write("f.ini", c.Text), fb), c.Expected) << c.Text;
  }
}

TEST(DefaultsCrc, CheckPassesAfterWhitespaceChangesOnly) {
  test::TempDir dir;
  test::RecordingFeedback fb;
  const std::string sealed = Sealed(kBody);
  ASSERT_EQ(CheckDefaultsCrc(dir.Write("a.ini", sealed), fb), 0);
  std::string spaced;
  for (char ch : sealed) spaced += ch == '\n' ? std::string("\r\n\t  \n") : std::string(1, ch);
  EXPECT_EQ(CheckDefaultsCrc(dir.Write("b.ini", "  \n" + spaced + "\n\n"), fb), 0);
  EXPECT_TRUE(fb.Messages.empty());
}

TEST(DefaultsCrc, AnyOtherChangeFails) {
  test::TempDir dir;
  const std::string sealed = Sealed(kBody);
  const std::string changed[] = {
      [&] { auto s = sealed; s[s.find("Name1=On")] = 'n'; return s; }(),           // case change
      [&] { auto s = sealed; s.insert(s.find("153"), "1"); return s; }(),          // added digit
      [&] { auto s = sealed; s.erase(s.find("ServNum"), 1); return s; }(),         // removed char
      [&] { auto s = sealed; s[s.find("\xCC")] = '\xCD'; return s; }(),            // Cyrillic byte
      "; comment\n" + sealed,                                                      // new token
      [&] { auto s = sealed; s.replace(s.find("Val1=1, 153"), 11, "Val1=1,153"); return s; }(),
  };
  for (size_t i = 0; i < std::size(changed); ++i) {
    test::RecordingFeedback fb;
    const bool whitespaceOnly = i == std::size(changed) - 1;
    EXPECT_EQ(CheckDefaultsCrc(dir.Write("c.ini", changed[i]), fb), whitespaceOnly ? 0 : 1)
        << "change " << i;
    if (!whitespaceOnly) {
      ASSERT_EQ(fb.Messages.size(), 1u);
      EXPECT_EQ(fb.Messages[0].Text, BrokenText(dir.File("c.ini")));
      EXPECT_EQ(fb.Messages[0].Caption,
                "Ошибка Crc: " + std::to_string(ComputeDefaultsCrc(dir.File("c.ini"))));
      EXPECT_EQ(fb.Messages[0].Icon, MessageIcon::Error);
    }
  }
}

TEST(DefaultsCrc, FileWithoutValueShowsTheRegister) {
  test::TempDir dir;
  test::RecordingFeedback fb;
  EXPECT_EQ(CheckDefaultsCrc(dir.Write("n.ini", "abc\n"), fb), 1);
  ASSERT_EQ(fb.Messages.size(), 1u);
  EXPECT_EQ(fb.Messages[0].Caption, "Ошибка Crc: 9422");
}

TEST(DefaultsCrc, MissingFileShowsValueOne) {
  test::TempDir dir;
  test::RecordingFeedback fb;
  EXPECT_EQ(CheckDefaultsCrc(dir.File("absent.ini"), fb), 1);
  ASSERT_EQ(fb.Messages.size(), 1u);
  EXPECT_EQ(fb.Messages[0].Text, BrokenText(dir.File("absent.ini")));
  EXPECT_EQ(fb.Messages[0].Caption, "Ошибка Crc: 1");
  EXPECT_EQ(fb.Messages[0].Icon, MessageIcon::Error);
  EXPECT_EQ(ComputeDefaultsCrc(dir.File("absent.ini")), 1);
  EXPECT_FALSE(ReadDefaultsCrc(dir.File("absent.ini")).Opened);
}

TEST(DefaultsCrc, ComputeModeReturnsTheRegister) {
  test::TempDir dir;
  const std::string path = dir.Write("m.ini", "a b c\n[$CRC]\n$CRC=77\n");
  EXPECT_EQ(ComputeDefaultsCrc(path), 9422);
  const DefaultsCrcReading r = ReadDefaultsCrc(path);
  EXPECT_TRUE(r.Opened);
  EXPECT_EQ(r.Stored, 77);
}

TEST(DefaultsCrc, WriteIntegrityValueSealsAnEditedFile) {
  test::TempDir dir;
  const std::string path = dir.Write("w.ini", "; header\n[A]\nKey = value\n\n[$CRC]\n$CRC=1\n");
  test::RecordingFeedback fb;
  ASSERT_EQ(CheckDefaultsCrc(path, fb), 1);
  DefaultsFile file(path);
  ASSERT_TRUE(file.WriteIntegrityValue());
  test::RecordingFeedback after;
  EXPECT_EQ(CheckDefaultsCrc(path, after), 0);
  EXPECT_EQ(file.ReadString("a", "key", ""), "value");
  EXPECT_NE(test::TempDir::Read(path).find("; header"), std::string::npos);
  // A second run finds nothing to change and leaves the bytes alone.
  const std::string once = test::TempDir::Read(path);
  ASSERT_TRUE(file.WriteIntegrityValue());
  EXPECT_EQ(test::TempDir::Read(path), once);
  // A missing file is not created.
  DefaultsFile missing(dir.File("none.ini"));
  EXPECT_FALSE(missing.WriteIntegrityValue());
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.ini")));
}

TEST(DefaultsCrc, SealingWinsOverALaterStrayValue) {
  // The check takes the last "$CRC=" token; a key of that name in a later section would win
  // over the stored value unless the section "$CRC" moves to the end.
  test::TempDir dir;
  const std::string path =
      dir.Write("s.ini", "[$CRC]\n$CRC=1\nNote=kept\n[A]\n$CRC=0x10\nKey=v\n");
  DefaultsFile file(path);
  ASSERT_TRUE(file.WriteIntegrityValue());
  test::RecordingFeedback fb;
  EXPECT_EQ(CheckDefaultsCrc(path, fb), 0);
  EXPECT_EQ(file.ReadString("A", "Key", ""), "v");
  EXPECT_EQ(file.ReadString("$CRC", "Note", ""), "kept");
}

TEST(DefaultsCrc, SealingRewritesLinesTheReaderIgnores) {
  // "garbage" is no key, yet its bytes count; a value that fits the file without it is stale.
  test::TempDir dir;
  const std::string body = "[A]\nk=v\n";
  const std::string path = dir.Write(
      "g.ini", "garbage\n" + body + "[$CRC]\n$CRC=" + std::to_string(DefaultsCrcOfText(body)) + "\n");
  test::RecordingFeedback fb;
  ASSERT_EQ(CheckDefaultsCrc(path, fb), 1);
  ASSERT_TRUE(DefaultsFile(path).WriteIntegrityValue());
  EXPECT_EQ(CheckDefaultsCrc(path, fb), 0);
}

TEST(DefaultsCrc, DeliveredFileIsIntact) {
  const char* source = std::getenv("ZV_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "ZV_SOURCE_DIR is set by ctest";
  test::RecordingFeedback fb;
  EXPECT_EQ(CheckDefaultsCrc(std::string(source) + "/data/ZavIved.ini", fb), 0);
  EXPECT_TRUE(fb.Messages.empty());
}

}  // namespace
}  // namespace zv
