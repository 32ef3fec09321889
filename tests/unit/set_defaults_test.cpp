/*
 * Checks what SetDefaults writes into a Configuration from a defaults file. It covers the general
 * block byte by byte, the event slots built from the file's template events, the parts it resets
 * and those it leaves, and the built-in interval, reaction and profile lists. A defaults file that
 * does not exist yields the built-in values alone, and no file is created for it. ParseCodeText,
 * which turns a comma-separated code line into a record's words, is checked on its own, including
 * where it stops storing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/code_text.h"
#include "model/set_defaults.h"
#include "model/text_1251.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

// Converts with Utf8ToCp1251 into the Windows-1251 form the model keeps its texts in.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// The Params listed by the defaults routine, for t template events.
std::vector<uint8_t> ExpectedParams(int t, uint8_t filler) {
  std::vector<uint8_t> p(kParamCount, filler);  // elements the routine leaves alone
  p[0] = 1;
  // Element 0 is 1, and elements 1 to 16 count up in tens: 10, 20, up to 160.
  for (int i = 1; i <= 16; ++i) p[i] = uint8_t(10 * i);
  p[17] = 0;
  const uint8_t arm[] = {15, 15, 8, 8}, disarm[] = {30, 30, 8, 8};
  // One entry per k in each group of four; the slot pair follows the t template events four apart,
  // so with t = 3 the pairs are 3 and 4, 7 and 8, 11 and 12, 15 and 16.
  for (int k = 0; k < 4; ++k) {
    p[50 + k] = 24;
    p[54 + k] = 0;
    p[58 + k] = uint8_t(t + 4 * k);
    p[62 + k] = uint8_t(t + 4 * k + 1);
    p[66 + k] = 6;
    p[70 + k] = arm[k];
    p[74 + k] = disarm[k];
    p[78 + k] = 2;
  }
  p[82] = p[83] = p[84] = 0;
  return p;
}

TEST(SetDefaults, GeneralBlockByteForByte) {
  test::TempDir dir;
  Configuration c;
  // Every byte starts as 0xEE, so any byte still 0xEE afterwards is one the routine left alone.
  c.General.Bytes.fill(0xEE);
  // A file that does not exist gives the built-in defaults alone.
  SetDefaults(c, DefaultsFile(dir.File("missing.ini")));

  const auto& b = c.General.Bytes;
  EXPECT_EQ(b[0], 0);  // Test1Period
  for (int i = 1; i < 8; ++i) EXPECT_EQ(b[i], 0xEE) << "reserved byte " << i;
  const std::vector<uint8_t> from8(b.begin() + 8, b.begin() + 20);
  // Bytes 14 and 15 keep the filler as well as the reserves before byte 8.
  EXPECT_EQ(from8, (std::vector<uint8_t>{0, 30, 8, 2, 3, 0x40, 0xEE, 0xEE, 0, 0, 0, 0}));
  const std::vector<uint8_t> params(b.begin() + kParamsOffset, b.end());
  // With no template events t is 0, so loop 0's slots are 0 and 1.
  EXPECT_EQ(params, ExpectedParams(0, 0xEE));
}

TEST(SetDefaults, GeneralBlockFromOffset8WithZeroedReserves) {
  test::TempDir dir;
  Configuration c;
  SetDefaults(c, DefaultsFile(dir.File("missing.ini")));
  const std::vector<uint8_t> from8(c.General.Bytes.begin() + 8, c.General.Bytes.begin() + 20);
  // On a fresh configuration the untouched bytes read 0; the written values match the test above.
  EXPECT_EQ(from8, (std::vector<uint8_t>{0, 30, 8, 2, 3, 0x40, 0, 0, 0, 0, 0, 0}));
}

TEST(SetDefaults, EventSlotsFollowTheTemplateEvents) {
  test::TempDir dir;
  // Name4=0 ends the template list, so E is never read and only three template events count; only
  // the first carries a code line.
  const std::string path = dir.Write("ZavIved.ini",
                                     "[defEvent]\nName1=A\nEvent1=64, 137,00,000, 3,3, 0,0, 0\n"
                                     "Name2=B\nName3=C\nName4=0\nName5=E\n");
  Configuration c;
  SetDefaults(c, DefaultsFile(path));
  EXPECT_EQ(c.GeneralEventCount, 3);
  // Sixteen undefined slots follow the three template events.
  ASSERT_EQ(c.EventList.size(), 3u + 16u);
  EXPECT_EQ(c.EventList[0].Name, "A");
  EXPECT_EQ(c.EventList[0].Code(), 137);
  EXPECT_EQ(c.EventList[0].Flags(), 64);
  EXPECT_EQ(c.EventList[2].Name, "C");
  for (size_t i = 3; i < c.EventList.size(); ++i) {
    EXPECT_EQ(c.EventList[i].Name, Cp("событие не определено"));
    EXPECT_EQ(c.EventList[i].Words, NamedBlock{}.Words);
  }
  const std::vector<uint8_t> params(c.General.Bytes.begin() + kParamsOffset, c.General.Bytes.end());
  // The loop slots start after the three template events.
  EXPECT_EQ(params, ExpectedParams(3, 0));
}

TEST(SetDefaults, ResetsEveryPartItOwnsAndKeepsTheRest) {
  test::TempDir dir;
  // The spaces around the key's value are dropped when it is read.
  const std::string path = dir.Write("ZavIved.ini", "[Settings]\nAccessPassword = 12345678 \n");
  Configuration c;
  // Every part below is set away from its default, so each check after the call shows a reset or a
  // kept value.
  c.ConfigStamp = "01.02.2025 10:00";
  c.CurrentFileName = "/tmp/x.dat";
  c.Marks.EventsStale = c.Marks.ReportsStale = false;
  c.Marks.Flags = 0xFF;
  c.ConfirmDestDialog = false;
  c.PinCode = "1234";
  c.DeviceAddress = "9999";
  c.OwnNumber = c.SmsCenterNumber = c.BalanceOutNumber = c.BalanceInNumber = "+7";
  c.WorkPhones[3] = "123";
  c.UssdForwardNumber = "456";
  c.DeviceSoftwareVersion = {3, 12};
  c.VoiceMessageLengths[5] = 77;
  c.UserRecList.resize(5);
  c.RemoteCtrlModes.fill(3);
  c.LoopOptions.fill(9);
  c.RelayOptions = {1, 2, 3};
  c.IndicationFlags = 0;
  c.DestinationList.resize(3);
  c.RelayItems(1, 4).resize(2);
  c.TimeEventList.resize(2);
  c.General.Bytes[17 + kParamsOffset] = 5;  // VoiceMessageCount

  SetDefaults(c, DefaultsFile(path));

  EXPECT_EQ(c.ConfigStamp, "");
  // The file name becomes "default", not empty.
  EXPECT_EQ(c.CurrentFileName, "default");
  EXPECT_TRUE(c.Marks.EventsStale);
  EXPECT_TRUE(c.Marks.ReportsStale);
  EXPECT_EQ(c.Marks.Flags, 0u);
  EXPECT_TRUE(c.ConfirmDestDialog);
  EXPECT_EQ(c.PinCode, "");
  EXPECT_EQ(c.AccessPassword, "12345678");
  EXPECT_EQ(c.DeviceAddress, "0000");
  EXPECT_EQ(c.OwnNumber + c.SmsCenterNumber + c.BalanceOutNumber + c.BalanceInNumber, "");
  EXPECT_EQ(c.WorkPhones[3], "");
  EXPECT_EQ(c.UssdForwardNumber, "");
  EXPECT_EQ(c.DeviceSoftwareVersion, (std::array<uint8_t, 2>{0, 0}));
  EXPECT_EQ(c.VoiceMessageLengths[5], 0);
  EXPECT_EQ(c.VoiceMessageNames[0], Cp("Сообщение 1"));
  EXPECT_EQ(c.VoiceMessageNames[15], Cp("Сообщение 16"));
  // The user list is rebuilt with a single record, not emptied.
  ASSERT_EQ(c.UserRecList.size(), 1u);
  EXPECT_EQ(c.UserRecList[0].UserNumber(), 32);
  EXPECT_EQ(c.UserRecList[0].UserFlags(), 128);
  // Only the first three words are set; the rest are zero.
  for (int w = 3; w < NamedBlock::kWords; ++w) EXPECT_EQ(c.UserRecList[0].Words[w], 0);
  EXPECT_EQ(c.UserRecList[0].Name, "");
  EXPECT_EQ(c.RemoteCtrlModes, (std::array<uint8_t, 8>{128, 128, 128, 128, 128, 128, 128, 128}));
  EXPECT_EQ(c.LoopOptions, (std::array<uint8_t, 8>{}));
  EXPECT_EQ(c.RelayOptions, (std::array<uint8_t, 3>{0, 0, 3}));  // element 2 is not reset
  EXPECT_EQ(c.IndicationFlags, 255);
  EXPECT_TRUE(c.DestinationList.empty());
  for (const auto& list : c.RelayItemLists) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(c.TimeEventList.empty());  // none of the previous configuration's times survive
  // VoiceMessageCount is reset through the parameters, with the rest of the general block.
  EXPECT_EQ(c.General.Params(param::VoiceMessageCount), 0);
}

TEST(SetDefaults, WithoutAPasswordKeyTheDefaultIsEmpty) {
  test::TempDir dir;
  Configuration c;
  c.AccessPassword = "old";
  // A [Settings] section without the key still replaces an old password with an empty one.
  SetDefaults(c, DefaultsFile(dir.Write("ZavIved.ini", "[Settings]\nOther=1\n")));
  EXPECT_EQ(c.AccessPassword, "");
}

TEST(SetDefaults, BuildsIntervalEntryZeroAndTheBuiltInLists) {
  test::TempDir dir;
  Configuration c;
  // Extra entries show that both interval lists are rebuilt, not appended to.
  c.IntervalTableList.resize(4);
  c.IntervalTextList.resize(4);
  SetDefaults(c, DefaultsFile(dir.File("missing.ini")));
  ASSERT_EQ(c.IntervalTableList.size(), 1u);
  ASSERT_EQ(c.IntervalTextList.size(), 1u);
  IntervalTableRec& t = c.IntervalTableList[0];
  EXPECT_EQ(t.Kind(), 0);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Low(0), 0);
  // One interval from 0 with width 65535 covers the whole 16-bit range.
  EXPECT_EQ(t.Width(0), 65535);
  const IntervalTextRec& x = c.IntervalTextList[0];
  EXPECT_EQ(x.Flags, 39);
  EXPECT_EQ(x.Description, Cp("Шлейф отключен"));
  for (int kind = 0; kind < 3; ++kind) {
    // Each of the three kinds gets the same name, ending in a space, and an empty code.
    EXPECT_EQ(x.Names[0][kind], Cp("Норма "));
    EXPECT_EQ(x.Codes[0][kind], "");
  }
  EXPECT_EQ(c.ReactionList.size(), 7u);
  EXPECT_EQ(c.SmsProfileList.size(), 8u);
  ASSERT_EQ(c.OperatorProfiles.size(), 1u);
  EXPECT_EQ(c.OperatorProfiles[0].Name, Cp("Другой"));
  EXPECT_EQ(c.RemoteCommandCount, 0);
  EXPECT_EQ(c.PhoneParamCount, 0);
  EXPECT_TRUE(c.CodeDefineList.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.ini")));  // nothing was created
}

// One ParseCodeText input and the words it must produce from word 1 on.
struct CodeTextCase {
  const char* Text;
  std::vector<int32_t> Words;  // words 1, 2, ...; later words must keep the filler
};

TEST(ParseCodeText, FillsWordsFromOneAndLeavesTheRest) {
  // Whitespace around numbers is skipped and any non-digit separates, so n separators make n + 1
  // words: "1," gives 1 then 0, and "" gives one 0.
  const CodeTextCase cases[] = {
      {"0, 000,00,000, 16,16, 0,0, 0", {0, 0, 0, 0, 16, 16, 0, 0, 0}},
      {"64, 137,01,005, 3,4, 5,6, 128", {64, 137, 1, 5, 3, 4, 5, 6, 128}},
      {"1, 153", {1, 153}},
      {"4, 133, 5, 133, 20", {4, 133, 5, 133, 20}},
      {"  7  ,  8 ", {7, 8}},
      {"12x7", {12, 7}},
      {"abc", {0, 0, 0, 0}},  // each letter separates; unreadable numbers store 0
      {"1,", {1, 0}},
      {"", {0}},
  };
  for (const auto& c : cases) {
    NamedBlock r;
    // Filler -5 shows which words are written: word 0 never, and words past the input's count
    // never.
    r.Words.fill(-5);
    ParseCodeText(r, c.Text);
    EXPECT_EQ(r.Words.front(), -5) << c.Text;
    for (size_t w = 0; w < c.Words.size(); ++w) EXPECT_EQ(r.Words[w + 1], c.Words[w]) << c.Text;
    for (size_t w = c.Words.size() + 1; w < NamedBlock::kWords; ++w)
      EXPECT_EQ(r.Words[w], -5) << c.Text << " word " << w;
  }
}

TEST(ParseCodeText, StopsStoringAtTheLastWord) {
  NamedBlock r;
  std::string text;
  // Forty numbers, more than the record has words.
  for (int i = 1; i <= 40; ++i) text += std::to_string(i) + ",";
  ParseCodeText(r, text);
  // Word 0 stays 0 and word w gets w; numbers beyond the last word are dropped.
  EXPECT_EQ(r.Words.front(), 0);
  for (int w = 1; w < NamedBlock::kWords; ++w) EXPECT_EQ(r.Words[w], w);
}

}  // namespace
}  // namespace zv
