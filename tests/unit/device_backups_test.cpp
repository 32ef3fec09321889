// Copies of the device kept before programming and after reading: their names, and at most
// 100 per device address with the oldest removed first.
#include "model/device_backups.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zv {
namespace {

std::time_t At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(DeviceBackups, NamesCarryTheLocalTimeAndASafeAddress) {
  EXPECT_EQ(BackupFileName(At(2026, 12, 3, 9, 5, 7), "0012"), "2026-12-03_090507_0012.dat");
  // Nibbles above 9 read back as ':' to '?', which file systems may refuse.
  EXPECT_EQ(BackupAddressPart("1:?/"), "1___");
  EXPECT_EQ(BackupAddressPart(""), "0000");
}

TEST(DeviceBackups, AtMostAHundredPerAddressTheOldestGoFirst) {
  test::TempDir dir;
  const std::string folder = dir.File("Backups");
  Configuration device;
  device.DeviceAddress = "0012";
  Configuration other;
  other.DeviceAddress = "0099";
  std::string error;
  const std::time_t start = At(2026, 1, 1, 0, 0, 0);
  ASSERT_NE(SaveDeviceBackup(other, folder, start, error), "") << error;
  std::vector<std::string> written;
  for (int i = 0; i < 103; ++i) {
    written.push_back(SaveDeviceBackup(device, folder, start + 60 * i, error));
    ASSERT_NE(written.back(), "") << error;
  }
  const std::vector<std::string> kept = BackupsOf(folder, "0012");
  ASSERT_EQ(kept.size(), kBackupsPerAddress);
  EXPECT_EQ(kept.front(), written[3]);
  EXPECT_EQ(kept.back(), written.back());
  EXPECT_FALSE(std::filesystem::exists(written[2]));
  EXPECT_EQ(BackupsOf(folder, "0099").size(), 1u);  // another device's copies stay

  // Two copies within one second: the second gets its own name and is the newest; the one
  // just written is never the one removed, even when the clock went back.
  const std::string again = SaveDeviceBackup(device, folder, start + 60 * 102, error);
  EXPECT_EQ(std::filesystem::path(again).filename().string(), "2026-01-01_014200_0012_2.dat");
  EXPECT_EQ(BackupsOf(folder, "0012").back(), again);
  const std::string early = SaveDeviceBackup(device, folder, start - 3600, error);
  EXPECT_TRUE(std::filesystem::exists(early));
  EXPECT_EQ(BackupsOf(folder, "0012").size(), kBackupsPerAddress);
}

TEST(DeviceBackups, AFolderThatCannotBeMadeSaysWhy) {
  test::TempDir dir;
  const std::string file = dir.Write("plain", "x");
  std::string error;
  EXPECT_EQ(SaveDeviceBackup(Configuration{}, file + "/Backups", 0, error), "");
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zv
