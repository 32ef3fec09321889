#include <gtest/gtest.h>

#include "link/dial_string.h"
#include "model/phone_rules.h"

namespace zv {
namespace {

PhoneRec Phone(const char* dial, const char* gsmPrefix, const char* linePrefix, int gsm, int line,
               uint8_t flags = 0x00) {
  PhoneRec p;
  p.Dial = dial;
  p.GsmPrefix = gsmPrefix;
  p.LinePrefix = linePrefix;
  p.SetFormats(uint32_t(gsm << 4 | line));
  p.PhoneFlags() = flags;
  return p;
}

TEST(PhoneAvailability, ChannelRules) {
  struct Case {
    PhoneRec phone;
    bool lineOff, usable;
  } cases[] = {
      {Phone("", "", "", 0, 0), false, false},          // a new phone
      {Phone("123", "", "", 0, 0), false, false},       // a number but no format
      {Phone("", "", "", 4, 1), false, false},          // formats but nothing to dial
      {Phone("123", "", "", 4, 0), false, true},        // cellular
      {Phone("", "12", "", 4, 0), false, true},         // cellular by its prefix alone
      {Phone("", "", "12", 4, 0), false, false},        // the line prefix is no cellular number
      {Phone("123", "", "", 0, 1), false, true},        // wired line
      {Phone("", "", "9", 0, 1), false, true},          // wired line by its prefix alone
      {Phone("123", "", "", 0, 1), true, false},        // wired only, line switched off
      {Phone("123", "", "", 4, 1), true, true},         // the cellular channel still works
      {Phone("", "8", "", 0, 1), false, false},         // GSM prefix does not serve the line
  };
  for (Case& k : cases) {
    EXPECT_EQ(PhoneHasUsableChannel(k.phone, k.lineOff), k.usable)
        << k.phone.Dial << "/" << k.phone.GsmPrefix << "/" << k.phone.LinePrefix << " "
        << k.phone.Formats() << " off=" << k.lineOff;
    PhoneRec checked = k.phone;
    EXPECT_EQ(CheckPhoneAvailability(checked, k.lineOff), k.usable);
    // Without a channel the phone is switched off; with one it keeps the user's choice.
    EXPECT_EQ(checked.PhoneFlags(), k.usable ? k.phone.PhoneFlags() : uint8_t(k.phone.PhoneFlags() | 0x20));
  }
}

TEST(PhoneAvailability, UsablePhoneSwitchedOffByTheUserStaysOff) {
  PhoneRec p = Phone("123", "", "", 4, 0, 0xA3);
  EXPECT_TRUE(CheckPhoneAvailability(p, false));
  EXPECT_EQ(p.PhoneFlags(), 0xA3);
}

TEST(PhoneAvailability, RecheckAllPhonesFollowsTheTelephoneLineSwitch) {
  Configuration c;
  c.DestinationList.resize(2);
  c.DestinationList[0].Phones = {Phone("1", "", "", 0, 1, 0x80), Phone("2", "", "", 4, 0, 0x80)};
  c.DestinationList[1].Phones = {Phone("3", "", "", 0, 2, 0x00)};
  RecheckAllPhones(c);  // line on: every phone keeps its flags
  EXPECT_EQ(c.DestinationList[0].Phones[0].PhoneFlags(), 0x80);
  EXPECT_EQ(c.DestinationList[1].Phones[0].PhoneFlags(), 0x00);

  c.General.LineFlags() |= kLineSwitchedOffBit;
  RecheckAllPhones(c);
  EXPECT_EQ(c.DestinationList[0].Phones[0].PhoneFlags(), 0xA0);  // wired only: off
  EXPECT_EQ(c.DestinationList[0].Phones[1].PhoneFlags(), 0x80);  // cellular: untouched
  EXPECT_EQ(c.DestinationList[1].Phones[0].PhoneFlags(), 0x20);
}

TEST(DialText, AcceptsTheDeviceAlphabetLowerCased) {
  struct Case {
    std::u32string typed;
    std::optional<std::string> stored;
  } cases[] = {
      {U"", ""},
      {U"8p123#", "8p123#"},
      {U"8P1г", "8p1\xE3"},
      {U"+7*0?", "+7*0?"},
      {U"ПТt", std::nullopt},           // Cyrillic "т" is not in the device alphabet
      {U"Пп", "\xEF\xEF"},
      {U"ГгTt", "\xE3\xE3tt"},
      {U"12a", std::nullopt},
      {U"12\b3", std::nullopt},         // a pasted control character
      {U"12 3", std::nullopt},
      {U"1234567890", "1234567890"},
      {U"12345678901", std::nullopt},   // eleven characters
      {U"１", std::nullopt},            // a full-width digit is no dial digit
  };
  for (const Case& k : cases) EXPECT_EQ(DialText(k.typed), k.stored) << k.typed.size();
}

TEST(DialText, EveryStoredTextPacksWithoutLoss) {
  // What the editor stores, the device alphabet packs in full: nothing is cut short.
  for (const std::u32string typed : {U"8P1г", U"0123456789", U"+*#pPtTпП", U"гГ"}) {
    const auto stored = DialText(typed);
    ASSERT_TRUE(stored);
    for (char ch : *stored) EXPECT_TRUE(IsDialCharacter(ch)) << int(uint8_t(ch));
    uint8_t packed[5];
    PackDialString(*stored, packed, sizeof packed);
    std::string back = UnpackDialString(packed, sizeof packed, 0);
    EXPECT_EQ(back.size(), stored->size());
  }
}

}  // namespace
}  // namespace zv
