// Decoding a device image without a device: the image programming would write for a
// configuration, laid into factory memory and decoded as reading does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "link/device_image.h"
#include "link/program_device.h"
#include "link/read_device.h"
#include "model/interval_match.h"
#include "model/set_defaults.h"
#include "model/text_1251.h"
#include "sim/sim_memory_map.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

DefaultsFile Defaults() {
  const char* dir = std::getenv("ZV_BINARY_DIR");
  return DefaultsFile(std::string(dir ? dir : ".") + "/ZavIved.ini");
}

// Programs `c` into factory memory in the test and decodes it into a configuration that
// starts from the defaults, as "Считать" does.
Configuration ReadBack(const Configuration& c) {
  const DeviceInfo info{0x31, 14, 5, 6};
  DeviceImage image;
  image.TableAddress = sim::kTableAddress;
  const auto table = sim::FactoryTable();
  for (int n = 1; n <= kAddressEntries; ++n) image.SetEntry(n, table[size_t(n - 1)]);
  test::RecordingFeedback feedback;
  EXPECT_TRUE(BuildConfigBlocks(image, c, info, {}, feedback, {2026, 12, 13, 1, 2}));
  image.MergeBlocks();
  image.SetEntry(entry::ImageEnd, uint16_t(image.ImageEnd));
  std::vector<uint8_t> memory = sim::FactoryMemory(sim::kMemorySize, {0x31, 14, 5, 6});
  for (const ImageBlock& block : image.BlockList)
    std::copy(block.Bytes.begin(), block.Bytes.end(), memory.begin() + block.Address);
  const std::vector<uint8_t> readImage(memory.begin() + image.Entry(entry::PinCode),
                                       memory.begin() + image.Entry(entry::ImageEnd));

  Configuration read;
  SetDefaults(read, Defaults());
  LineGains gains;
  EXPECT_TRUE(DecodeDeviceImage(read, image, info, readImage, Defaults(), gains));
  return read;
}

// The events of a loop are named after its intervals as the setup information gives them
// back, not after the names the reading side held before.
TEST(ReadDecodeTest, LoopEventsTakeTheIntervalNamesOfTheSetupInformation) {
  Configuration c;
  SetDefaults(c, Defaults());
  GeneralSettings& g = c.General;
  // Loop 1 guards with a delivered table whose alarm interval has been renamed; loop 2 guards
  // with a table the reading side does not know.
  const int known = 1;
  ASSERT_EQ(c.IntervalTextList[known].Names[1][int(LoopKind::Guard)], Cp("Тревога"));
  c.IntervalTextList[known].Names[1][int(LoopKind::Guard)] = Cp("Проникновение");
  IntervalTableRec table;
  table.Count() = 3;
  table.Low(0) = 0, table.Width(0) = 200;
  table.Low(1) = 200, table.Width(1) = 300;
  table.Low(2) = 500, table.Width(2) = 523;
  const int added = MatchIntervalTable(c, table, -1);
  c.IntervalTextList[size_t(added)].Names[1][int(LoopKind::Guard)] = Cp("Тревога зоны");
  c.IntervalTextList[size_t(added)].Names[2][int(LoopKind::Guard)] = Cp("Обрыв");
  for (int k : {0, 1}) g.Params(param::LoopFlags + k) = 0x04;  // guard loops
  g.Params(param::LoopIntervalTable + 0) = uint8_t(known);
  g.Params(param::LoopIntervalTable + 1) = uint8_t(added);

  const Configuration r = ReadBack(c);
  const size_t sub0 = r.General.Params(param::LoopSubSlot + 0), sub1 = r.General.Params(param::LoopSubSlot + 1);
  ASSERT_LT(sub1 + 2, r.EventList.size());
  EXPECT_EQ(r.IntervalTextList[known].Names[1][int(LoopKind::Guard)], Cp("Проникновение"));
  EXPECT_EQ(r.EventList[sub0].Name, Cp("Шлейф1: Проникновение"));
  EXPECT_EQ(r.EventList[sub0 + 1].Name, Cp("Шлейф1: Обрыв"));
  EXPECT_EQ(r.EventList[sub1].Name, Cp("Шлейф2: Тревога зоны"));
  EXPECT_EQ(r.EventList[sub1 + 1].Name, Cp("Шлейф2: Обрыв"));
  EXPECT_EQ(r.EventList[sub1 + 2].Name, Cp("Событие неопределено"));
}

}  // namespace
}  // namespace zv
