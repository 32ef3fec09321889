/*
 * Tests for the rules on destinations and their phones: default records and their numbering, how
 * delivery limit, delivery mode, confirm wait and phone formats map to stored values, and how
 * removing or moving destinations rewrites each event's DestMask. In the mask, destination 0 owns
 * bit 0x80, 1 owns 0x40 and so on down to 7. A destination past the eighth owns no bit. Routed
 * builds a Configuration with numbered destinations and one event per mask, and it clears the
 * stale marks so each test can see an operation set them again.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "model/destination_removal.h"
#include "model/destination_rules.h"
#include "model/text_1251.h"

namespace zv {
namespace {

TEST(DestinationRules, NewRecordsTakeTheNextFreeNumber) {
  Configuration c;
  // A new destination takes AutoNo 1 and the name "Адресат" plus that number without a space, with
  // a delivery limit of 1, a wait of 30 and flags 0x88.
  DestinationRec first = NewDestination(c);
  EXPECT_EQ(first.AutoNo(), 1);
  EXPECT_EQ(Cp1251ToUtf8(first.Name), "Адресат1");
  EXPECT_EQ(first.DeliveryLimit(), 1);
  EXPECT_EQ(first.ConfirmWait(), 30);
  EXPECT_EQ(first.DestFlags(), 0x88);
  EXPECT_TRUE(first.Phones.empty());

  // A phone's default name is "Телефон " plus its number, and a third phone would get 3.
  PhoneRec phone = NewPhone(first);
  EXPECT_EQ(phone.AutoNo(), 1);
  EXPECT_EQ(Cp1251ToUtf8(phone.Name), "Телефон 1");
  EXPECT_EQ(phone.PhoneFlags(), 0xF0);
  EXPECT_EQ(phone.Formats(), 0u);
  first.Phones.push_back(phone);
  first.Phones.push_back(NewPhone(first));
  EXPECT_EQ(Cp1251ToUtf8(NewPhone(first).Name), "Телефон 3");
  first.Phones[1].SetAutoNo(0);  // renamed in the tree: holds no number
  // The second phone's AutoNo is now 0, so number 2 is free again.
  EXPECT_EQ(NextPhoneNumber(first), 2);

  c.DestinationList.push_back(first);
  c.DestinationList.push_back(NewDestination(c));
  EXPECT_EQ(NextDestinationNumber(c), 3);
  c.DestinationList[0].SetAutoNo(0);
  c.DestinationList[1].SetAutoNo(0);
  // With both AutoNo values at 0, numbering starts over at 1.
  EXPECT_EQ(Cp1251ToUtf8(NewDestination(c).Name), "Адресат1");
}

TEST(DestinationRules, DeliveryLimitIndexByRangeAndItsNormalisedCode) {
  // Codes fall into ranges stored as the top of the range: 1 is index 0, anything up to 3
  // (including 0 and negatives) is index 1 stored as 3, and so on up to anything above 91, which
  // is index 7 stored as 181; 40 is thus index 5 stored as 61.
  struct Case { int32_t code; int index; int32_t stored; } cases[] = {
      {1, 0, 1},   {0, 1, 3},   {2, 1, 3},    {3, 1, 3},    {-7, 1, 3},   {4, 2, 5},
      {5, 2, 5},   {6, 3, 8},   {8, 3, 8},    {9, 4, 31},   {31, 4, 31},  {32, 5, 61},
      {40, 5, 61}, {61, 5, 61}, {62, 6, 91},  {91, 6, 91},  {92, 7, 181}, {100000, 7, 181},
  };
  for (const Case& k : cases) {
    DestinationRec d;
    d.SetDeliveryLimit(k.code);
    // Asking for the index also writes the normalised code back into the record.
    EXPECT_EQ(DeliveryLimitIndex(d), k.index) << k.code;
    EXPECT_EQ(d.DeliveryLimit(), k.stored) << k.code;
  }
}

TEST(DestinationRules, DeliveryModeBitZeroWins) {
  // Bit 0 gives mode 2 even when 0x40 is also set, 0x40 alone gives 1, and neither gives 0.
  EXPECT_EQ(DeliveryModeIndex(0x88), 0);
  EXPECT_EQ(DeliveryModeIndex(0x40), 1);
  EXPECT_EQ(DeliveryModeIndex(0x01), 2);
  EXPECT_EQ(DeliveryModeIndex(0x41), 2);
  uint8_t flags = 0xFF;
  // Only bits 0 and 6 change: mode 0 clears both (0xFF to 0xBE), mode 1 sets 6 and clears 0, and
  // mode 2 sets 0 and clears 6.
  SetDeliveryMode(flags, 0);
  EXPECT_EQ(flags, 0xBE);
  SetDeliveryMode(flags, 1);
  EXPECT_EQ(flags, 0xFE);
  SetDeliveryMode(flags, 2);
  EXPECT_EQ(flags, 0xBF);
}

TEST(DestinationRules, ConfirmWaitFromTypedSeconds) {
  // The typed seconds are halved (60 to 30, 7 to 3, 45 to 22), values 0 to 2 give at least 1, 255
  // gives 127, 256 and above are refused, and leading spaces and trailing text are accepted.
  struct Case { const char* text; std::optional<int32_t> wait; } cases[] = {
      {"60", 30}, {"7", 3}, {"45", 22}, {"0", 1}, {"1", 1}, {"2", 1}, {"255", 127},
      {"256", std::nullopt}, {"300", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
      {" 60 сек.", 30}, {"120", 60},
      {"4294967297", std::nullopt},  // too long: never wraps round to 1
  };
  for (const Case& k : cases) EXPECT_EQ(ConfirmWaitFromText(k.text), k.wait) << k.text;
  // The text doubles the stored wait, so 22 shows as 44 seconds.
  EXPECT_EQ(ConfirmWaitText(30), "60 сек.");
  EXPECT_EQ(ConfirmWaitText(22), "44 сек.");
}

TEST(DestinationRules, FormatItemsAndCodes) {
  // GSM: index i is code i up to 1 and i + 1 from 2; code 2 and codes above 9 have no item.
  const int gsmIndex[16] = {0, 1, -1, 2, 3, 4, 5, 6, 7, 8, -1, -1, -1, -1, -1, -1};
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(GsmFormatIndex(code), gsmIndex[code]) << code;
    if (gsmIndex[code] >= 0) {
      EXPECT_EQ(GsmFormatCodeOf(gsmIndex[code]), code);
    }
    // Line formats map code to index one to one for codes 0 to 4 and have no item above that.
    EXPECT_EQ(LineFormatIndex(code), code < 5 ? code : -1) << code;
  }
  PhoneRec p;
  // The GSM code goes into bits 4 to 7 (0x1234 to 0x1244) and the line code into bits 0 to 3
  // (0x1244 to 0x1241), while the upper bits stay unchanged.
  p.SetFormats(0x1234);
  SetGsmFormat(p, 4);
  EXPECT_EQ(p.Formats(), 0x1244u);
  SetLineFormat(p, 1);
  EXPECT_EQ(p.Formats(), 0x1241u);
}

TEST(DestinationRules, PhonelessDestinationBeforeOthersIsFound) {
  // Which of four destinations have phones, and the destination programming must refuse.
  const struct {
    std::array<bool, 4> hasPhones;
    int refused;
  } cases[] = {
      {{true, true, true, true}, -1},
      {{true, true, false, false}, -1},  // phoneless ones only at the end shift nothing
      {{false, false, false, false}, -1},
      {{true, false, true, true}, 1},
      {{false, true, true, true}, 0},
      {{true, false, false, true}, 1},
      {{true, true, false, true}, 2},
  };
  // The expected index is the first phoneless destination that has a destination with phones after
  // it; if every phoneless destination is at the end, or none has phones, the result is -1.
  for (const auto& test : cases) {
    Configuration c;
    c.DestinationList.resize(4);
    for (size_t d = 0; d < 4; ++d)
      if (test.hasPhones[d]) c.DestinationList[d].Phones.resize(1);
    EXPECT_EQ(PhonelessDestinationBeforeOthers(c), test.refused)
        << test.hasPhones[0] << test.hasPhones[1] << test.hasPhones[2] << test.hasPhones[3];
  }
}

// Three destinations and one event per mask under test.
Configuration Routed(std::initializer_list<int32_t> masks, int destinations = 3) {
  Configuration c;
  c.DestinationList.resize(size_t(destinations));
  // Destinations get AutoNo 1, 2, 3 and so on, which lets a moved record be recognised afterwards.
  for (int d = 0; d < destinations; ++d) c.DestinationList[size_t(d)].SetAutoNo(d + 1);
  for (int32_t mask : masks) {
    EventRec e;
    e.DestMask() = mask;
    c.EventList.push_back(e);
  }
  // Both marks start cleared, so a true value after an operation shows that the operation set it.
  c.Marks.EventsStale = c.Marks.ReportsStale = false;
  return c;
}

TEST(DestinationMasks, DeleteAndMoveOverThreeDestinations) {
  struct Case {
    const char* what;
    int32_t mask;
    std::function<void(Configuration&)> op;
    int32_t expected;
  } cases[] = {
      {"delete 0", 0x60, [](Configuration& c) { RemoveDestination(c, 0); }, 0xC0},
      {"delete 1", 0xE0, [](Configuration& c) { RemoveDestination(c, 1); }, 0xC0},
      {"delete 2", 0xE0, [](Configuration& c) { RemoveDestination(c, 2); }, 0xC0},
      {"move 0 to 1", 0x80, [](Configuration& c) { MoveDestination(c, 0, 1); }, 0x40},
      {"move 0 to 2", 0x80, [](Configuration& c) { MoveDestination(c, 0, 2); }, 0x20},
      {"move 2 to 0", 0x20, [](Configuration& c) { MoveDestination(c, 2, 0); }, 0x80},
      {"move 2 to 0, others follow", 0xC0, [](Configuration& c) { MoveDestination(c, 2, 0); }, 0x60},
      {"delete all", 0xE0, [](Configuration& c) { FreeAllDestinations(c); }, 0x00},
  };
  // Deleting shifts the lower bits up: 0x60 without destination 0 becomes 0xC0; moving 2 to 0 with
  // 0xC0 pushes 0 and 1 down to 1 and 2, which gives 0x60.
  for (const Case& k : cases) {
    Configuration c = Routed({k.mask});
    k.op(c);
    EXPECT_EQ(c.EventList[0].DestMask(), k.expected) << k.what;
    // Both the events list ("Привязка") and the reports table show routing.
    EXPECT_TRUE(c.Marks.EventsStale && c.Marks.ReportsStale) << k.what;
  }
}

TEST(DestinationMasks, TheRecordsMoveWithTheirBits) {
  Configuration c = Routed({0x80});
  // Each record moves with its bit, so AutoNo 1 ends at position 2 and the others move up.
  MoveDestination(c, 0, 2);
  EXPECT_EQ(c.DestinationList[2].AutoNo(), 1);
  EXPECT_EQ(c.DestinationList[0].AutoNo(), 2);
  // The list is now AutoNo 2, 3, 1 with the event's bit at position 2; removing position 0 leaves
  // two records and shifts the bit to 0x40.
  RemoveDestination(c, 0);
  EXPECT_EQ(c.DestinationList.size(), 2u);
  EXPECT_EQ(c.EventList[0].DestMask(), 0x40);
  // The parameter is cleared first, so only removing the last destination can set it back to 1.
  c.General.Params(param::AllDestinationsRemoved) = 0;
  RemoveDestination(c, 1);
  EXPECT_EQ(c.General.Params(param::AllDestinationsRemoved), 0);
  RemoveDestination(c, 0);  // the last one: as when all are removed
  EXPECT_EQ(c.General.Params(param::AllDestinationsRemoved), 1);
  RemoveDestination(c, 0);  // nothing left: nothing happens
  EXPECT_EQ(c.EventList[0].DestMask(), 0);
}

TEST(DestinationMasks, PositionsBeyondTheEighthCarryNoBit) {
  // Ten destinations from a file.
  Configuration c = Routed({0xFF, 0x01}, 10);
  RemoveDestination(c, 9);  // no bit: masks stay
  EXPECT_EQ(c.EventList[0].DestMask(), 0xFF);
  EXPECT_EQ(c.EventList[1].DestMask(), 0x01);
  MoveDestination(c, 8, 2);  // a destination without a bit comes in at 2; 7 loses its bit
  // Positions 0 and 1 keep 0xC0, position 2 gets no bit, and old positions 2 to 6 shift down to 3
  // to 7 (0x1F), which gives 0xDF; position 7's bit is lost, so 0x01 becomes 0.
  EXPECT_EQ(c.EventList[0].DestMask(), 0xDF);
  EXPECT_EQ(c.EventList[1].DestMask(), 0x00);
  // Bits above 0xFF are kept, a destination moved past the eighth loses its bit while the others
  // shift up (0xFF with 0 to 9 gives 0xFE), and a move onto itself or from -1 changes nothing.
  struct Case { int32_t mask; int a, b; int32_t expected; } cases[] = {
      {0x01, 7, 8, 0x00}, {0x80, 0, 8, 0x00}, {0xFF, 0, 9, 0xFE}, {0x100 | 0x80, 0, 1, 0x140},
      {0x80, 0, 0, 0x80}, {0x80, -1, 3, 0x80},
  };
  for (const Case& k : cases)
    EXPECT_EQ(MaskWithDestinationMoved(k.mask, k.a, k.b), k.expected) << k.mask << " " << k.a << "->" << k.b;
  // Removing a position without a bit, whether past 7 or negative, leaves the mask as it is.
  EXPECT_EQ(MaskWithoutDestination(0xFF, 8), 0xFF);
  EXPECT_EQ(MaskWithoutDestination(0xFF, 200), 0xFF);
  EXPECT_EQ(MaskWithoutDestination(0xFF, -1), 0xFF);
}

}  // namespace
}  // namespace zv
