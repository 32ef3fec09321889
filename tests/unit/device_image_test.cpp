// The device memory image without a device: blocks, the phone alphabet, the byte layouts of the
// areas, the setup information and the compatibility checks.
#include <gtest/gtest.h>

#include "link/device_areas.h"
#include "link/device_image.h"
#include "link/device_info.h"
#include "link/dial_string.h"
#include "link/setup_info.h"
#include "model/text_1251.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

using Bytes = std::vector<uint8_t>;

// Finds the area whose Entry matches and encodes it with a fresh LineGains; an unknown entry
// records a non-fatal failure and returns no pieces.
std::vector<AreaPiece> EncodeArea(int entry, const Configuration& c, DeviceInfo info = {0x31, 14, 1, 0}) {
  LineGains gains;
  for (const DeviceArea& area : DeviceAreas())
    if (area.Entry == entry) return area.Encode(EncodeContext{c, info, gains});
  ADD_FAILURE() << "no area " << entry;
  return {};
}
// Only the first piece's bytes are returned, and at() throws if the area produced none.
Bytes EncodeOne(int entry, const Configuration& c) { return EncodeArea(entry, c).at(0).Bytes; }

TEST(DeviceImageTest, AdjacentBlocksMergeAndGapsStay) {
  struct Case {
    uint32_t secondAddress;
    size_t blocks, firstLength;
  } cases[] = {{110, 1, 16}, {111, 2, 10}, {90, 2, 6}};
  for (const Case& k : cases) {
    DeviceImage image;
    Bytes ten(10, 1), six(6, 2);
    image.AddBlock(0, 100, ten.data(), ten.size());
    image.AddBlock(0, k.secondAddress, six.data(), six.size());
    image.MergeBlocks();
    ASSERT_EQ(image.BlockList.size(), k.blocks) << k.secondAddress;
    EXPECT_EQ(image.BlockList[0].Bytes.size(), k.firstLength) << k.secondAddress;
  }
  DeviceImage chain;
  Bytes two(2, 0);
  // The blocks are added out of order but still merge into one block at 100, so merging does not
  // depend on the order of adding.
  for (uint32_t a : {104u, 100u, 102u}) chain.AddBlock(0, a, two.data(), 2);
  chain.MergeBlocks();
  ASSERT_EQ(chain.BlockList.size(), 1u);
  EXPECT_EQ(chain.BlockList[0].Address, 100u);
  EXPECT_EQ(chain.BlockList[0].Bytes.size(), 6u);
}

TEST(DeviceImageTest, PlacedBlocksPublishTheirAddressAndStartEven) {
  DeviceImage image;
  image.SetEntry(4, 0x0900);
  Bytes odd(7, 0xAA);
  image.AddBlock(4, 0, odd.data(), odd.size());  // fixed: at entry 4
  EXPECT_EQ(image.BlockList[0].Address, 0x0900u);
  EXPECT_EQ(image.ImageEnd, 0x0908u);  // 0x0907 rounded up
  // A block placed at ImageEnd for entry 18 records that address as the entry and in
  // AddressTableImage at index 2 * (18 - 1).
  image.AddBlock(18, image.ImageEnd, odd.data(), odd.size());
  EXPECT_EQ(image.Entry(18), 0x0908);
  EXPECT_EQ(image.ImageEnd, 0x0910u);
  // BlockTotal counts the bytes of both blocks, 7 + 7 = 14.
  EXPECT_EQ(image.BlockTotal, 14u);
  EXPECT_EQ(image.AddressTableImage[2 * 17], 0x08);  // low byte first
  EXPECT_EQ(image.AddressTableImage[2 * 17 + 1], 0x09);
}

TEST(DeviceImageTest, AreaPointerRefusesAreasBelowEntry2) {
  DeviceImage image;
  image.SetEntry(2, 0x0860);
  image.SetEntry(4, 0x0870);
  image.SetEntry(5, 0x0850);
  // The pointer is the offset from entry 2 (0x0870 - 0x0860 = 0x10), and an area below entry 2 has
  // none.
  EXPECT_EQ(image.AreaPointer(4), std::optional<size_t>(0x10));
  EXPECT_EQ(image.AreaPointer(5), std::nullopt);
}

TEST(DialStringTest, PacksTheAlphabet) {
  struct Case {
    std::string text;
    Bytes packed;
  } cases[] = {
      {"123", {0x12, 0x30, 0, 0, 0}},
      {"0", {0xA0, 0, 0, 0, 0}},
      {"+7p1t*#", {0xE7, 0xC1, 0xBD, 0xF0, 0}},
      {Utf8ToCp1251("8п1г"), {0x8C, 0x1B, 0, 0, 0}},
      {"12?3", {0xBC, 0, 0, 0, 0}},
      {"12x3", {0x12, 0x03, 0, 0, 0}},  // an unknown character ends the number
      {"12345678901234", {0x12, 0x34, 0x56, 0x78, 0x9A}},
  };
  for (const Case& k : cases) {
    // The buffer is prefilled with 0x55 to show that packing writes every byte, filling zeros
    // after the text.
    Bytes out(5, 0x55);
    PackDialString(k.text, out.data(), out.size());
    // Two characters go into each byte, high nibble first; a digit 0 packs as nibble 0xA, and at
    // most ten characters fit in five bytes, so the rest of the 14 digits is dropped.
    EXPECT_EQ(out, k.packed) << k.text;
  }
}

TEST(DialStringTest, UnpacksWithTerminator) {
  struct Case {
    Bytes bytes;
    int terminator;
    std::string text;
  } cases[] = {
      {{0xE7, 0xC1, 0xBD, 0xF0, 0}, 0, "+7p1t*#"},
      {{0xA1, 0x00, 0x99}, 0, "01"},
      {{0x01, 0x23}, 0xFF, "0123"},  // plain BCD
      {{0xBC, 0x12}, 0, "???"},
      {{0x12, 0x3F}, 0xF, "123"},
  };
  // The terminator nibble ends the text (0 in {0xA1, 0x00} gives "01"), while 0xFF as terminator
  // reads plain BCD in which 0 is the digit zero.
  for (const Case& k : cases) EXPECT_EQ(UnpackDialString(k.bytes.data(), k.bytes.size(), k.terminator), k.text);
}

TEST(DeviceInfoTest, RefusesDevicesItCannotProgram) {
  const char* wrongType = "Данная версия конфигуратора не предназначенна для приборов данного типа .\nCвяжитесь с производителем.";
  struct Case {
    DeviceInfo info;
    uint8_t serviceFlags;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {{0x40, 14}, 0, wrongType},
      {{0x34, 14}, 0, "Необходимо обновить версию RUR Ovaririvoreda.\nCвяжитесь с производителем."},
      {{0x31, 11}, 0, "Необходимо обновить версию программного обеспечения устройства."},
      {{0x31, 13}, 0x40, "Программное обеспечение устройства не поддерживает Тирса."},
      {{0x31, 13}, 0x00, nullptr},
      {{0x33, 12}, 0x00, nullptr},
      {{0x30, 14}, 0x40, nullptr},
  };
  for (const Case& k : cases) {
    test::RecordingFeedback feedback;
    // Programming passes the service flags, so 0x40 refuses version 13 of type 0x31 but is
    // accepted for type 0x30 with version 14.
    bool accepted = CheckDeviceInfo(k.info, feedback, &k.serviceFlags);
    EXPECT_EQ(accepted, k.message == nullptr);
    if (k.message) {
      // A refusal shows exactly one message, captioned "Ошибка".
      ASSERT_EQ(feedback.Messages.size(), 1u);
      EXPECT_EQ(feedback.Messages[0].Text, k.message);
      EXPECT_EQ(feedback.Messages[0].Caption, "Ошибка");
    }
  }
  // Reading has no check of the indicator-unit variant.
  test::RecordingFeedback feedback;
  EXPECT_TRUE(CheckDeviceInfo({0x31, 13}, feedback));
  EXPECT_NE(std::string(wrongType).find("\nC\xD0\xB2"), std::string::npos);  // a Latin "C" starts line two
}

TEST(AreaLayoutTest, PinCodeOnlyWithFourCharacters) {
  struct Case {
    std::string pin;
    Bytes bytes;
  } cases[] = {{"", {0, 0, 0, 0, 0}}, {"123", {0, 0, 0, 0, 0}}, {"4321", {'4', '3', '2', '1', 0}}};
  for (const Case& k : cases) {
    Configuration c;
    c.PinCode = k.pin;
    // The PIN is written only when it has exactly four characters, otherwise all five bytes stay
    // zero.
    EXPECT_EQ(EncodeOne(2, c), k.bytes) << k.pin;
  }
}

TEST(AreaLayoutTest, GeneralParameters) {
  Configuration c;
  c.General.LineFlags() = 0x83;
  c.General.ServiceFlags() = 0x10;
  c.DeviceAddress = "1a47";
  c.RelayOptions = {12, 3, 0};
  c.PhoneParamList.resize(2);
  c.PhoneParamList[1].PhoneMask() = 0x42;
  Bytes b = EncodeOne(4, c);
  ASSERT_EQ(b.size(), 28u);
  EXPECT_EQ(b[1], 0x83);
  // Bytes 5 and 6 hold the address as digit pairs with the last pair first: "47" then "1a", where
  // 'a' counts as 0.
  EXPECT_EQ(b[2], 0x30);  // bit 5 joins bit 4
  EXPECT_EQ(b[5], 0x47);
  EXPECT_EQ(b[6], 0x10);  // a non-digit counts as 0
  // Byte 12 takes the mask of the second phone parameter, and byte 13 is 0 because there is no
  // third.
  EXPECT_EQ(b[12], 0x42);
  EXPECT_EQ(b[13], 0);
  EXPECT_EQ(b[27], 0xC3);
  EXPECT_EQ((Bytes{b[10], b[16], b[17], b[18], b[19], b[20], b[21], b[22], b[23], b[24], b[25]}),
            (Bytes{0x0A, 0xFF, 30, 64, 128, 0, 30, 30, 31, 0x40, 0xFF}));
}

TEST(AreaLayoutTest, IntervalTableSevenBecomesTheSeventhRecord) {
  Configuration c;
  for (int t = 0; t < 9; ++t) {
    IntervalTableRec table;
    table.Count() = 1;
    table.Low(0) = t * 10;
    table.Width(0) = 5;
    c.IntervalTableList.push_back(table);
  }
  int tables[kLoopCount] = {7, 2, 7, 8};
  // Loops two to four refer to tables 2, 7 and 8, and the first loop's header byte stays 7.
  for (int k = 0; k < kLoopCount; ++k) c.General.Params(param::LoopIntervalTable + k) = uint8_t(tables[k]);
  Bytes b = EncodeOne(32, c);
  EXPECT_EQ((Bytes{b[0], b[1], b[2], b[3]}), (Bytes{7, 3, 7, 8}));
  // After the four loop bytes each single-interval record takes six bytes, so the seventh record
  // starts at offset 40.
  size_t seventh = 4 + 6 * 6;  // six records of one interval
  EXPECT_EQ(b[seventh], 8);     // table 7 is written as index + 1
  EXPECT_EQ(b[seventh + 1], 1);
  EXPECT_EQ(b[seventh + 2], 70);
  EXPECT_EQ(b[seventh + 4], 75);
  EXPECT_EQ(b[seventh + 6], 9);
  EXPECT_EQ(b[b.size() - 2], 0xFF);
}

TEST(AreaLayoutTest, ListsAndTheirEnds) {
  Configuration c;
  // An empty list encodes as its terminator alone, one to three 0xFF bytes, or zero bytes for some
  // areas.
  EXPECT_EQ(EncodeOne(18, c), Bytes{0xFF});
  EXPECT_EQ(EncodeOne(34, c), Bytes{0xFF});
  EXPECT_EQ(EncodeOne(40, c), Bytes{0xFF});
  EXPECT_EQ(EncodeOne(17, c), (Bytes{0, 0}));
  EXPECT_EQ(EncodeOne(27, c), (Bytes{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(EncodeOne(26, c), Bytes{0});

  c.TimeEventList.resize(3);
  int fifth[3] = {1, 2, 300};
  for (int i = 0; i < 3; ++i) {
    c.TimeEventList[size_t(i)].Words = {0, 5, 23, 59, fifth[i]};
  }
  // Each time event writes three bytes from its second to fourth words and then a byte from the
  // fifth: 1 and 2 give 0x81 and 0x82, while 300 gives only its low byte 0x2C.
  EXPECT_EQ(EncodeOne(40, c), (Bytes{5, 23, 59, 0x81, 5, 23, 59, 0x82, 5, 23, 59, 0x2C, 0xFF}));

  EventRec e;
  e.Flags() = 0x40;
  e.Code() = 602;
  e.Section() = 0x3A;
  e.Zone() = 0x2BC;
  e.VoiceRestore() = 2;
  e.VoiceNew() = 5;
  e.SmsNew() = 3;
  e.DestMask() = 0xA0;
  c.EventList = {e};
  EXPECT_EQ(EncodeOne(18, c), (Bytes{0x40, 0x60, 0x23, 0xA2, 0xBC, 0x25, 22, 0xA0, 0, 0xFF}));

  DestinationRec withPhone, without;
  withPhone.Phones.resize(1);
  withPhone.Phones[0].Dial = "5?";
  withPhone.Phones[0].SetFormats(0x31);
  withPhone.Phones[0].PhoneFlags() = 0xF2;
  c.DestinationList = {without, withPhone};
  Bytes dest = EncodeOne(17, c);
  // The area holds two header bytes, then 17 bytes for the only destination with a phone and two
  // more for the phone's formats and flags.
  ASSERT_EQ(dest.size(), 2u + 17 + 2);  // the destination without phones is not there
  EXPECT_EQ(dest[0], 4);
  EXPECT_EQ(dest[1], 1);
  EXPECT_EQ(dest[2], 0xBC);
  EXPECT_EQ(dest[3], 0);
  EXPECT_EQ(dest[17], 0x31);
  EXPECT_EQ(dest[18], 0xF2);
}

TEST(AreaLayoutTest, SmsTextsMarkCyrillicAndEscapeInnerFF) {
  Configuration c;
  SmsStringRec text;
  text.Name = Utf8ToCp1251("Зяb");  // "я" is 0xFF in Windows-1251
  c.SmsMessageList = {text};
  Bytes b = EncodeOne(27, c);
  Bytes expected = {20, 0x8A, 0xC7, 0x88, 0xFE, 'b', 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(b, expected);
}

TEST(AreaLayoutTest, BalanceInNumberTextOrPacked) {
  struct Case {
    std::string number;
    bool text;
  } cases[] = {{"*102#", false},       {"123456789012345", true}, {"", true},
               {"12345678901234", false}, {"*1O2#", true},          {"P1", true}};
  for (const Case& k : cases) {
    Configuration c;
    c.BalanceInNumber = k.number;
    Bytes b = EncodeOne(25, c);
    ASSERT_EQ(b.size(), 112u);
    // Byte 103 set to 0x0F marks a number kept as text at offset 88; numbers of up to 14
    // characters from the dial alphabet are packed, while longer, empty or out-of-alphabet numbers
    // ("O", uppercase "P") stay as text.
    EXPECT_EQ(b[103] == 0x0F, k.text) << k.number;
    if (k.text) {
      EXPECT_EQ(std::string(b.begin() + 88, b.begin() + 88 + long(k.number.size())), k.number);
    }
  }
}

TEST(AreaLayoutTest, RelayGroupsAndTheirLimit) {
  Configuration c;
  c.General.Params(param::RelayContact + 1) = 1;
  RelayItemRec item;
  item.EventType() = 25;
  item.Reaction() = 0x83;
  item.Priority() = 9;
  c.RelayItems(0, 0).push_back(item);
  item.EventType() = 44;
  c.RelayItems(0, 4).push_back(item);
  Bytes b = EncodeOne(33, c);
  ASSERT_EQ(b.size(), 3u * 26);
  EXPECT_EQ(b[0], 0x80 + 25);  // normally open adds 0x80
  EXPECT_EQ((Bytes{b[1], b[2], b[3]}), (Bytes{2, 21 * 8 + 3, 0x80 + 9}));
  // The second item goes to the fifth group, which starts at byte 13 after the first group's four
  // bytes.
  EXPECT_EQ((Bytes{b[13], b[14], b[15], b[16], b[17]}), (Bytes{12, 10 * 8 + 3, 0x89, 0x78, 0x01}));
  EXPECT_EQ(b[26], 25);
  EXPECT_EQ(OversizedRelayGroup(c), -1);
  c.RelayItems(2, 4).resize(52);  // 1 + 4 * 3 + 1 + 104 = 118 bytes
  EXPECT_EQ(OversizedRelayGroup(c), -1);
  c.RelayItems(2, 3).resize(7);   // 130 bytes
  // Group 2 grows to 130 bytes and is reported, while 118 bytes passed, so the limit lies between
  // the two.
  EXPECT_EQ(OversizedRelayGroup(c), 2);
}

TEST(SetupInfoTest, NamesReachTheDestinationsReadingRecreates) {
  auto cp = [](const char* s) { return Utf8ToCp1251(s); };
  Configuration c;
  auto destination = [&](std::string name, std::vector<std::string> phones) {
    DestinationRec d;
    d.Name = cp(name.c_str());
    for (auto& p : phones) {
      PhoneRec phone;
      phone.Name = cp(p.c_str());
      d.Phones.push_back(phone);
    }
    c.DestinationList.push_back(d);
  };
  destination("Пульт", {});                         // no phones: does not come back
  destination("Адресат2", {"Телефон 1", "Дежурный"});  // default name at position 1, renamed phone
  destination("Склад", {"Телефон 1"});
  destination("Адресат4", {"Сторож"});              // default name of position 3, read back as 3rd
  // The stamp parts are year, month, day, hour and minute, read back as "13.12.2026 01:02".
  std::vector<uint8_t> content = SetupInfoContent(c, {2026, 12, 13, 1, 2});

  Configuration read;
  // The configuration rebuilt here matches what reading the device creates: only destinations with
  // phones, with default names in order, so the saved names are applied by position.
  for (int d = 0; d < 3; ++d) {
    DestinationRec r;
    r.Name = cp("Адресат") + std::to_string(d + 1);
    for (size_t p = 0; p < c.DestinationList[size_t(d) + 1].Phones.size(); ++p) {
      PhoneRec phone;
      phone.Name = cp("Телефон ") + std::to_string(p + 1);
      r.Phones.push_back(phone);
    }
    read.DestinationList.push_back(r);
  }
  ApplySetupContent(read, content);
  EXPECT_EQ(read.ConfigStamp, "13.12.2026 01:02");
  EXPECT_EQ(read.DestinationList[0].Name, cp("Адресат2"));
  EXPECT_EQ(read.DestinationList[0].Phones[1].Name, cp("Дежурный"));
  EXPECT_EQ(read.DestinationList[1].Name, cp("Склад"));
  EXPECT_EQ(read.DestinationList[1].Phones[0].Name, cp("Телефон 1"));
  EXPECT_EQ(read.DestinationList[2].Name, cp("Адресат4"));
  EXPECT_EQ(read.DestinationList[2].Phones[0].Name, cp("Сторож"));
}

TEST(SetupInfoTest, BlockRoundTripAndDamagedBlock) {
  Configuration c;
  DestinationRec d;
  d.Name = "X";
  d.Phones.resize(1);
  c.DestinationList = {d};
  auto block = BuildSetupInfo(c, {2025, 1, 2, 3, 4});
  ASSERT_TRUE(block);
  // The block starts with 0x03 0xF1, then a big-endian length covering everything after the first
  // five bytes, and it ends with 0xFF.
  EXPECT_EQ((*block)[0], 0x03);
  EXPECT_EQ((*block)[1], 0xF1);
  EXPECT_EQ(size_t((*block)[2] << 8 | (*block)[3]), block->size() - 5);
  EXPECT_EQ(block->back(), 0xFF);

  // After the time events' 0xFF: directly, or one spare byte later.
  for (Bytes lead : {Bytes{0xFF}, Bytes{0xFF, 0x00}}) {
    Bytes image = lead;
    image.insert(image.end(), block->begin(), block->end());
    Configuration read;
    read.DestinationList.resize(1);
    EXPECT_TRUE(ApplySetupInfo(read, image, 1));
    EXPECT_EQ(read.DestinationList[0].Name, "X");
    EXPECT_EQ(read.ConfigStamp, "02.01.2025 03:04");
  }
  Bytes damaged = {0xFF};
  damaged.insert(damaged.end(), block->begin(), block->end());
  // Flipping one byte inside the block makes ApplySetupInfo refuse it.
  damaged[8] ^= 0x55;
  Configuration read;
  EXPECT_FALSE(ApplySetupInfo(read, damaged, 1));
  // A block cut to six bytes is refused as well.
  Bytes cut(damaged.begin(), damaged.begin() + 6);
  EXPECT_FALSE(ApplySetupInfo(read, cut, 1));
}

TEST(SetupInfoTest, ContentTooLargeIsNotWritten) {
  Configuration c;
  for (int d = 0; d < 8; ++d) {
    DestinationRec dest;
    dest.Name = std::string(600, char('a' + d));
    dest.Phones.resize(1);
    c.DestinationList.push_back(dest);
  }
  // Eight 600-character names make the content too large, so BuildSetupInfo returns an empty
  // optional.
  EXPECT_FALSE(BuildSetupInfo(c, {}));
}

}  // namespace
}  // namespace zv
