/*
 * Checks the text rules of the general settings: period texts turned into a stored byte, counts
 * below 255, dial numbers and keys, which time sources and test deliveries are usable, and the PIN
 * and device-address fields. The texts are written in UTF-8 and passed through Cp, as the rules
 * take CP1251 text.
 */
#include <gtest/gtest.h>

#include "model/general_rules.h"
#include "model/text_1251.h"
#include "model/time_events.h"

namespace zv {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

struct PeriodTextCase {
  const char* Text;
  uint8_t Current;
  uint8_t Expected;
};

// An hour unit, written ч, Ч, x or X, sets 0x80 over the count, so "2 ч" gives 0x82, while minutes
// or a bare number store the count alone. The word "нет", even after a count, or a zero count
// turns the period off; counts above 127, a missing count, empty text or a minus sign leave
// Current as it was.
TEST(ApplyPeriodText, ReadsCountUnitAndOff) {
  const PeriodTextCase cases[] = {
      {"2 ч", 30, 0x82},          {"2 Ч", 30, 0x82},        {"2x", 30, 0x82},
      {"2 X", 30, 0x82},          {"5 часов", 0, 0x85},     {"1 час", 10, 0x81},
      {"30 минут", 0x81, 30},     {"10", 0x85, 10},         {"1 мин", 0, 1},
      {"127", 0, 127},            {"  7 ч", 0, 0x87},       {"нет", 0x85, 0},
      {"НЕТ", 30, 0},             {"5 нет", 30, 0},         {"0", 30, 0},
      {"0 ч", 30, 0},             // a count of 0 is off, never a bare hour bit
      {"200", 30, 30},            {"200 ч", 30, 30},        // too large: unchanged
      {"128 ч", 0x85, 0x85},      {"часов", 30, 30},        // no count: unchanged
      {"", 0x82, 0x82},           {"-5", 30, 30},           {"4294967298 ч", 30, 30},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ApplyPeriodText(Cp(c.Text), c.Current), c.Expected) << c.Text;
}

// A leading count is read even when a word follows it, while 255, larger values, empty text and
// numbers past the integer range give nullopt.
TEST(ReadCountBelow255, TakesCountsBelow255Only) {
  EXPECT_EQ(ReadCountBelow255("254"), std::optional<uint8_t>(254));
  EXPECT_EQ(ReadCountBelow255(Cp("8 секунда")), std::optional<uint8_t>(8));
  EXPECT_EQ(ReadCountBelow255("0"), std::optional<uint8_t>(0));
  EXPECT_EQ(ReadCountBelow255("255"), std::nullopt);
  EXPECT_EQ(ReadCountBelow255("300"), std::nullopt);
  EXPECT_EQ(ReadCountBelow255(""), std::nullopt);
  EXPECT_EQ(ReadCountBelow255("99999999999"), std::nullopt);
}

// Valid texts hold 1 to 14 characters: digits, + * # ?, and p, P, t, п, П, г, Г; т, spaces and
// hyphens refuse the text. The per-key check IsNumberKey is narrower, taking only digits and + *
// #.
TEST(NumberText, AcceptsDialCharactersUpToFourteen) {
  const std::pair<const char*, bool> cases[] = {
      {"+79161234567", true},   {"*100#", true},        {"12345678901234", true},
      {"123456789012345", false},  // 15: one too many
      {"", false},              {"8p123", true},        {"8P123", true},
      {"8t1", true},            {"8п1", true},           {"8П1", true},
      {"8г1", true},            {"8Г1", true},           {"???", true},
      {"8т1", false},           // not a dial-tone letter of the phone alphabet
      {"12 34", false},         {"12-34", false},       {"abc", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidNumberText(Cp(text)), valid) << text;
  for (char key : std::string("0123456789+*#")) EXPECT_TRUE(IsNumberKey(key)) << key;
  for (char key : std::string("?ptx -")) EXPECT_FALSE(IsNumberKey(key)) << key;
}

TEST(GeneralRules, TimeSourcesNeedTheirNumbers) {
  Configuration c;
  EXPECT_FALSE(OwnNumberTimeUsable(c));
  EXPECT_FALSE(BalanceTimeUsable(c));
  c.OwnNumber = "1";
  c.BalanceOutNumber = "*100#";
  EXPECT_TRUE(OwnNumberTimeUsable(c));
  EXPECT_FALSE(BalanceTimeUsable(c));  // both balance numbers are needed
  c.BalanceInNumber = "000";
  EXPECT_TRUE(BalanceTimeUsable(c));
}

// A time event counts only when it matches the third argument: NewTimeEvent(2) makes delivery
// usable for 2 but not for 1.
TEST(GeneralRules, TestDeliveryNeedsAPeriodOrATimeEvent) {
  std::vector<TimeEventRec> times;
  EXPECT_FALSE(TestDeliveryUsable(0, times, 1));
  EXPECT_FALSE(TestDeliveryUsable(0x80, times, 1));  // an hour bit without a count is off
  EXPECT_TRUE(TestDeliveryUsable(0x81, times, 1));
  EXPECT_TRUE(TestDeliveryUsable(10, times, 2));
  times.push_back(NewTimeEvent(2));
  EXPECT_FALSE(TestDeliveryUsable(0, times, 1));
  EXPECT_TRUE(TestDeliveryUsable(0, times, 2));
}

// PinCodeOf keeps exactly four digits and gives empty text otherwise; DeviceAddressOf always gives
// four characters, reading non-digits as 0 and padding short input with trailing zeros.
TEST(GeneralRules, PinAndAddressAsTyped) {
  const std::pair<const char*, const char*> pins[] = {
      {"1234", "1234"}, {"123", ""}, {"12345", ""}, {"12a4", ""}};
  for (const auto& [typed, pin] : pins) EXPECT_EQ(PinCodeOf(typed), pin) << typed;
  const std::pair<const char*, const char*> addresses[] = {
      {"1234", "1234"}, {"12a4", "1204"}, {"12", "1200"}, {"", "0000"}};
  for (const auto& [typed, address] : addresses) EXPECT_EQ(DeviceAddressOf(typed), address) << typed;
}

}  // namespace
}  // namespace zv
