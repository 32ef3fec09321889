/*
 * Checks the text helpers behind the event table: numbers zero-padded to a field width, digit
 * fields read back into values, and the row summary DescribeEvent builds from one event record,
 * including which optional parts count as set.
 */
#include <gtest/gtest.h>

#include "model/event_table.h"

namespace zv {
namespace {

TEST(EventTable, NumbersArePaddedToTheirDigits) {
  struct Case {
    int32_t value;
    int digits;
    const char* text;
  } cases[] = {
      {0, 3, "000"},  {7, 3, "007"},   {12, 3, "012"},   {137, 3, "137"},
      {1234, 3, "1234"},  // longer numbers from a file are shown whole
      {5, 2, "05"},   {99, 2, "99"},   {150, 2, "150"},  {-1, 3, "-1"},
  };
  // Padding only adds leading zeros, so a value wider than its field, like 1234 in three digits,
  // and a negative value come back unpadded.
  for (const Case& t : cases) EXPECT_EQ(PaddedNumber(t.value, t.digits), t.text) << t.value;
}

TEST(EventTable, DigitFieldValueCountsBlanksAndOtherCharactersAsZero) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"", 0},   {"1", 1},      {"12", 12},    {"012", 12},  {"  7", 7},
      {"1 2", 102},  {"a9", 9}, {"999", 999},  {"99999999999", 2147483647},
  };
  // Every position counts as a decimal digit even when it is a blank or a letter, so "1 2" reads
  // as 102; a value past the int32 range comes back as 2147483647.
  for (const Case& t : cases) EXPECT_EQ(DigitFieldValue(t.text), t.value) << t.text;
}

TEST(EventTable, RowTellsWhichPartsAreSet) {
  EventRec e;
  e.Flags() = 0x40 | 0x01;
  e.Code() = 137;
  e.Section() = 1;
  e.Zone() = 5;
  EventRowText row = DescribeEvent(e);
  EXPECT_EQ(row.Code, "137");
  EXPECT_EQ(row.Section, "01");
  EXPECT_EQ(row.Zone, "005");
  EXPECT_TRUE(row.Restore);
  EXPECT_FALSE(row.Voice || row.Sms || row.Routed);

  e.Flags() = 0x3F;  // every bit but the restoration
  e.VoiceRestore() = 2;
  e.SmsRestore() = 1;
  e.DestMask() = 0x100;  // a bit above the routing byte still counts as set
  row = DescribeEvent(e);
  EXPECT_FALSE(row.Restore);
  EXPECT_TRUE(row.Voice && row.Sms && row.Routed);
  e = EventRec();
  e.VoiceNew() = 16;
  e.SmsNew() = 3;
  row = DescribeEvent(e);
  EXPECT_TRUE(row.Voice && row.Sms);
}

}  // namespace
}  // namespace zv
