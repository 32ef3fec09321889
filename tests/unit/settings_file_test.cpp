// The settings file: its byte layout, a lossless round trip, older versions, damaged files and
// saves that fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "model/defaults_file.h"
#include "model/destination_removal.h"
#include "model/file_menu.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "model/text_1251.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// A defaults file with three template events, three remote commands and two phone parameters.
const char* const kDefaultsIni = R"([Settings]
AccessPassword=41924192
[IntervalDef1]
Name=Стандарт
Val1=0,100
Val2=100,300
[defEvent]
Name1=Вскрытие корпуса
Event1=64, 137,0,0, 0,0, 0,0, 255
Name2=Снятие с охраны
Event2=64, 401,0,0, 0,0, 0,0, 255
Name3=Неисправность питания
Event3=64, 301,0,0, 0,0, 0,0, 255
[SmsString]
s_1=Тревога %(insEvNum)
[Command]
Name1=Поставить на охрану
Name2=Снять с охраны
Name3=Включить реле
[Control]
Name1=Баланс
Name2=Уровень сигнала
)";

// Makes a unique empty folder under the system temporary folder and removes it, with all its
// contents, on destruction.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zv-dat-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place and returns it, so pattern must stay
    // writable.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code form of remove_all does not throw, so a cleanup failure cannot escape the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // dir / name gives the path of a file inside the folder as a string.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // Creates or truncates the file; a failure to write goes unreported.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Cp(const std::string& utf8) { return Utf8ToCp1251(utf8); }

// A Cyrillic text of exactly `length` Windows-1251 bytes.
std::string LongText(const std::string& seedUtf8, size_t length = 255) {
  // Windows-1251 has one byte per character, so cutting the repeated seed at length bytes never
  // splits a letter.
  const std::string seed = Cp(seedUtf8 + " ");
  std::string text;
  while (text.size() < length) text += seed;
  return text.substr(0, length);
}

template <size_t N>
void FillWords(std::array<int32_t, N>& words, int seed) {
  // Words differ by seed and position, and odd positions are negative, so the file must keep the
  // sign and all four bytes of each word.
  for (size_t w = 0; w < N; ++w) words[w] = int32_t((seed * 7919 + int(w) * 104729) * (w % 2 ? -1 : 1));
}

template <class Rec>
void FillNamedList(std::vector<Rec>& list, size_t count, const std::string& seed, size_t textLength) {
  // Replaces the list with count records, each with words from FillWords and a name textLength
  // bytes long.
  list.clear();
  for (size_t i = 0; i < count; ++i) {
    Rec rec;
    FillWords(rec.Words, int(i) + int(seed.size()));
    rec.Name = LongText(seed + " " + std::to_string(i + 1), textLength);
    list.push_back(rec);
  }
}

// Hand-built file bytes, written from the layout rather than by the product's writer.
struct DatBytes {
  // The bytes so far; each method appends and returns *this so calls chain.
  std::string Bytes;
  DatBytes& Byte(uint8_t b) { Bytes.push_back(char(b)); return *this; }
  DatBytes& Raw(const void* p, size_t n) { Bytes.append(static_cast<const char*>(p), n); return *this; }
  // A text is one length byte followed by its bytes, so only texts up to 255 bytes fit.
  DatBytes& Text(const std::string& s) { Byte(uint8_t(s.size())); Bytes += s; return *this; }
  // Words are written least significant byte first.
  DatBytes& Le32(int32_t v) { uint8_t b[4]; SetLe32(b, uint32_t(v)); return Raw(b, 4); }
  // A named record is all its words followed by its name as a text.
  DatBytes& NamedBlock(const NamedBlock& r) {
    for (int32_t w : r.Words) Le32(w);
    return Text(r.Name);
  }
  template <class Rec>
  DatBytes& NamedList(const std::vector<Rec>& list) {
    // A list starts with one count byte.
    Byte(uint8_t(list.size()));
    for (const auto& r : list) NamedBlock(r);
    return *this;
  }
};

class SettingsFileTest : public ::testing::Test {
 protected:
  // dir is declared before defaults, whose initialiser takes its path from dir; members are built
  // in declaration order.
  TempDir dir;
  DefaultsFile defaults{dir / "ZavIved.ini"};
  test::RecordingFeedback feedback;

  // Each test starts with the defaults file written in Windows-1251, like the model texts.
  void SetUp() override { WriteBytes(defaults.Path(), Cp(kDefaultsIni)); }

  Configuration Defaults() {
    Configuration c;
    SetDefaults(c, defaults);
    return c;
  }

  std::string Encode(const Configuration& c) {
    std::string bytes, error;
    // EXPECT rather than ASSERT, so a failure still returns the bytes produced and shows the
    // writer's error.
    EXPECT_TRUE(EncodeSettingsFile(c, bytes, error)) << error;
    return bytes;
  }

  // Every list filled, every text Cyrillic and of the longest length the file can hold.
  Configuration FullConfiguration() {
    Configuration c = Defaults();
    // Each general-block byte gets a distinct pattern: byte i is i * 37 + 11 modulo 256, so byte 1
    // is 48.
    for (int i = 0; i < kGeneralSize; ++i) c.General.Bytes[i] = uint8_t(i * 37 + 11);
    // Kept at 0 so the saved file differs from a reopened one only where opening sets this
    // parameter.
    c.General.Params(param::AllDestinationsRemoved) = 0;
    // The loops' sub-event slots lie beyond the template events, as in a current file.
    for (int k = 0; k < kLoopCount; ++k)
      c.General.Params(param::LoopSubSlot + k) = uint8_t(c.GeneralEventCount + 1 + 4 * k);
    c.OwnNumber = LongText("Свой номер");
    c.SmsCenterNumber = LongText("Центр СМС");
    c.BalanceOutNumber = LongText("Баланс исходящий");
    c.BalanceInNumber = LongText("Баланс входящий");
    for (int i = 0; i < 8; ++i) c.WorkPhones[i] = LongText("Рабочий телефон " + std::to_string(i));
    c.UssdForwardNumber = LongText("Пересылка USSD");
    c.PinCode = LongText("ПИН");
    c.AccessPassword = LongText("Пароль доступа");
    c.DeviceAddress = LongText("Адрес прибора");
    c.ConfigStamp = LongText("Считано 13.12.2026");

    c.DestinationList.clear();
    // Destination d gets d phones, so phone counts from 0 up to kMaxDestinations - 1 are all
    // written.
    for (int d = 0; d < kMaxDestinations; ++d) {
      DestinationRec dest;
      for (int b = 0; b < DestinationRec::kBodySize; ++b) dest.Body[b] = uint8_t(d * 16 + b + 1);
      dest.Name = LongText("Адресат " + std::to_string(d));
      for (int p = 0; p < d; ++p) {  // the first destination keeps no phones
        PhoneRec phone;
        for (int b = 0; b < PhoneRec::kBodySize; ++b) phone.Body[b] = uint8_t(0xF0 - d - b);
        phone.Name = LongText("Телефон " + std::to_string(p));
        phone.Dial = LongText("Номер");
        phone.GsmPrefix = LongText("Префикс сотовый");
        phone.LinePrefix = LongText("Префикс линии");
        dest.Phones.push_back(phone);
      }
      c.DestinationList.push_back(dest);
    }
    FillNamedList(c.IntervalTableList, 4, "Таблица", 255);
    c.IntervalTextList.clear();
    for (int i = 0; i < 4; ++i) {
      IntervalTextRec rec;
      rec.Flags = 0x10 * i + 7;
      rec.Description = LongText("Описание таблицы " + std::to_string(i));
      for (int n = 0; n < IntervalTableRec::kMaxIntervals; ++n)
        for (int k = 0; k < IntervalTextRec::kKinds; ++k) {
          rec.Names[n][k] = LongText("Интервал " + std::to_string(n * 3 + k));
          rec.Codes[n][k] = LongText("Код " + std::to_string(n * 3 + k));
        }
      c.IntervalTextList.push_back(rec);
    }
    for (size_t i = 0; i < c.RelayItemLists.size(); ++i) {
      c.RelayItemLists[i].clear();
      // List i gets i % 3 + 1 items, so list 4 gets 2.
      for (size_t j = 0; j <= i % 3; ++j) {
        RelayItemRec item;
        FillWords(item.Words, int(i * 10 + j));
        c.RelayItemLists[i].push_back(item);
      }
    }
    FillNamedList(c.ReactionList, 7, "Реакция", 255);
    // Twenty event slots beyond the template events.
    FillNamedList(c.EventList, size_t(c.GeneralEventCount) + 20, "Событие", 255);
    FillNamedList(c.SmsProfileList, 12, "Профиль", 255);
    FillNamedList(c.SmsSubstringList, 255, "Подстрока", 255);  // the most a list can hold
    FillNamedList(c.SmsMessageList, 49, "Сообщение", 255);
    FillNamedList(c.UserRecList, 32, "Пароль", 255);
    // One remote command more than the defaults file lists.
    FillNamedList(c.RemoteCommandList, size_t(c.RemoteCommandCount) + 1, "Команда", 255);
    FillNamedList(c.PhoneParamList, size_t(c.PhoneParamCount), "Параметр", 255);
    FillNamedList(c.TimeEventList, 5, "Время", 255);
    for (int i = 0; i < 8; ++i) c.RemoteCtrlModes[i] = uint8_t(0x81 + i);
    for (int i = 0; i < 8; ++i) c.LoopOptions[i] = uint8_t(0x21 + i);
    c.RelayOptions = {3, 5, 14};
    c.IndicationFlags = 0xA5;
    for (int i = 0; i < kVoiceMessages; ++i) c.VoiceMessageLengths[i] = uint16_t(0x1234 + 0x101 * i);
    c.DeviceSoftwareVersion = {3, 12};
    return c;
  }

  // Small but with something in every section, so that walking its prefixes stays quick.
  Configuration CompactConfiguration() {
    Configuration c = Defaults();
    c.General.Params(param::AllDestinationsRemoved) = 0;
    c.OwnNumber = "+79001234567";
    c.UssdForwardNumber = "+79007654321";
    c.ConfigStamp = "13.12.2026 01:02";
    DestinationRec dest;
    dest.SetAutoNo(1);
    dest.Name = Cp("Пульт");
    PhoneRec phone;
    phone.SetAutoNo(1);
    phone.Name = Cp("Телефон 1");
    phone.Dial = "0123";
    dest.Phones.push_back(phone);
    c.DestinationList.push_back(dest);
    // Relay list 4 holds one zeroed item.
    c.RelayItemLists[4].resize(1);
    TimeEventRec timeEvent;
    timeEvent.Day() = 5;
    timeEvent.Hour() = 7;
    timeEvent.Minute() = 30;
    timeEvent.TargetEvent() = 3;
    c.TimeEventList.push_back(timeEvent);
    c.IndicationFlags = 0x0F;
    c.VoiceMessageLengths[0] = 300;
    c.DeviceSoftwareVersion = {3, 12};
    return c;
  }

  // The main part (general block to time events) of a file with these contents, written by
  // hand from the layout.
  DatBytes MainPart(const Configuration& c) {
    // The file order: the raw general block, the four numbers, the eight work phones, PIN,
    // password and address, then the destination count.
    DatBytes f;
    f.Raw(c.General.Bytes.data(), kGeneralSize);
    for (const std::string* s :
         {&c.OwnNumber, &c.SmsCenterNumber, &c.BalanceOutNumber, &c.BalanceInNumber})
      f.Text(*s);
    for (const std::string& s : c.WorkPhones) f.Text(s);
    f.Text(c.PinCode).Text(c.AccessPassword).Text(c.DeviceAddress);
    f.Byte(uint8_t(c.DestinationList.size()));
    for (const DestinationRec& d : c.DestinationList) {
      // A destination writes its phone count before its 16-byte body and name; each phone is a
      // 12-byte body and four texts.
      f.Byte(uint8_t(d.Phones.size())).Raw(d.Body.data(), 16).Text(d.Name);
      for (const PhoneRec& p : d.Phones)
        f.Raw(p.Body.data(), 12).Text(p.Name).Text(p.Dial).Text(p.GsmPrefix).Text(p.LinePrefix);
    }
    f.NamedList(c.IntervalTableList);
    // Relay item lists carry only words, with no name.
    for (const auto& list : c.RelayItemLists) {
      f.Byte(uint8_t(list.size()));
      for (const RelayItemRec& item : list)
        for (int32_t w : item.Words) f.Le32(w);
    }
    // The nine named lists follow in this fixed order, ending with the time events.
    f.NamedList(c.ReactionList).NamedList(c.EventList).NamedList(c.SmsProfileList);
    f.NamedList(c.SmsSubstringList).NamedList(c.SmsMessageList).NamedList(c.UserRecList);
    f.NamedList(c.RemoteCommandList).NamedList(c.PhoneParamList).NamedList(c.TimeEventList);
    return f;
  }

  // The sections "_block5" to "_block10".
  void Tail(DatBytes& f, const Configuration& c) {
    // Each section begins with its marker text; the interval texts hold, per record, 32-bit flags,
    // a description and eight by three name and code pairs.
    f.Text("_block5").Byte(uint8_t(c.IntervalTextList.size()));
    for (const IntervalTextRec& t : c.IntervalTextList) {
      f.Le32(t.Flags).Text(t.Description);
      for (int n = 0; n < 8; ++n)
        for (int k = 0; k < 3; ++k) f.Text(t.Names[n][k]).Text(t.Codes[n][k]);
    }
    // The configuration stamp is the last item of the _block5 section.
    f.Text(c.ConfigStamp);
    f.Text("_block6").Raw(c.RemoteCtrlModes.data(), 8).Raw(c.LoopOptions.data(), 8);
    f.Text("_block7").Raw(c.RelayOptions.data(), 3).Text(c.UssdForwardNumber);
    f.Text("_block8").Byte(c.IndicationFlags);
    f.Text("_block9");
    // Voice message lengths take two bytes each, low byte first.
    for (uint16_t v : c.VoiceMessageLengths) f.Byte(uint8_t(v)).Byte(uint8_t(v >> 8));
    f.Text("_block10").Raw(c.DeviceSoftwareVersion.data(), 2);
  }

  SettingsFileStatus Open(Configuration& c, const std::string& bytes,
                          const std::string& name = "in.dat") {
    // Writes the bytes under name in the temporary folder and opens them with the fixture's
    // defaults and feedback.
    WriteBytes(dir / name, bytes);
    return OpenSettingsFile(c, defaults, dir / name, feedback);
  }
};

TEST_F(SettingsFileTest, WriterFollowsTheLayoutByteForByte) {
  const Configuration c = FullConfiguration();
  DatBytes expected;
  // The header is the text "Ver 3.3" and then version byte 3: nine bytes, as the last check spells
  // out.
  expected.Text("Ver 3.3").Byte(3);
  expected.Bytes += MainPart(c).Bytes;
  Tail(expected, c);
  const std::string bytes = Encode(c);
  // Sizes first, so a mismatch reports lengths rather than two long byte strings.
  ASSERT_EQ(bytes.size(), expected.Bytes.size());
  EXPECT_TRUE(bytes == expected.Bytes);
  EXPECT_EQ(bytes.substr(0, 9), std::string("\x07Ver 3.3\x03", 9));
}

TEST_F(SettingsFileTest, EmptyListsAndAPhonelessDestinationAreCountsOfZero) {
  Configuration c = Defaults();
  DestinationRec dest;
  dest.Name = "A";
  c.DestinationList.push_back(dest);
  const std::string bytes = Encode(c);
  // Header 9, general block 108, then 4 + 8 + 3 texts, of which two are not empty.
  size_t at = 9 + kGeneralSize + 13 + c.AccessPassword.size() + 1 + c.DeviceAddress.size() + 1;
  // The 15 texts take 15 length bytes, 13 alone and two with their contents, which brings at to
  // the destination count 1, then the phone count 0 and the first two zero body bytes.
  EXPECT_EQ(std::string(bytes, at, 4), std::string("\x01\x00", 2) + std::string("\x00\x00", 2));
  // Past the two count bytes and the body lies the name: length 1 and A.
  at += 2 + DestinationRec::kBodySize;
  EXPECT_EQ(std::string(bytes, at, 2), "\x01" "A");
}

TEST_F(SettingsFileTest, SaveOpenSaveGivesTheSameBytes) {
  Configuration original = FullConfiguration();
  const std::string first = dir / "first.dat", second = dir / "second.dat";
  std::string error;
  ASSERT_TRUE(SaveSettingsFile(original, first, error)) << error;
  // Saving makes the saved path the current file name.
  EXPECT_EQ(original.CurrentFileName, first);

  Configuration opened = Defaults();
  ASSERT_EQ(OpenSettingsFile(opened, defaults, first, feedback), SettingsFileStatus::Read);
  EXPECT_TRUE(feedback.Messages.empty()) << feedback.LastText();
  EXPECT_EQ(opened.CurrentFileName, first);
  ASSERT_TRUE(SaveSettingsFile(opened, second, error)) << error;

  std::string a = ReadBytes(first);
  const std::string b = ReadBytes(second);
  // The full configuration makes a file of more than 100000 bytes, so every list and long text is
  // in it.
  ASSERT_GT(a.size(), 100000u);
  // Opening removes all destinations before reading them, which sets Params[0].
  const size_t params0 = 9 + kParamsOffset;
  EXPECT_EQ(a[params0], 0);
  EXPECT_EQ(b[params0], 1);
  a[params0] = 1;
  EXPECT_TRUE(a == b);

  EXPECT_EQ(opened.DestinationList, original.DestinationList);
  EXPECT_EQ(opened.IntervalTextList, original.IntervalTextList);
  // 255 substrings, the most a count byte allows, survive the round trip.
  EXPECT_EQ(opened.SmsSubstringList.size(), 255u);
  EXPECT_EQ(opened.ConfigStamp, original.ConfigStamp);
  EXPECT_EQ(opened.VoiceMessageLengths, original.VoiceMessageLengths);
}

TEST_F(SettingsFileTest, VersionTwoFileGetsTwoMoreCommandsAndTheNewTemplateEvents) {
  // Written when the defaults held one template event: loop 0's events start at position 1.
  Configuration old = CompactConfiguration();
  // Leaves one template event in front of the loops' events.
  old.EventList.erase(old.EventList.begin() + 1, old.EventList.begin() + old.GeneralEventCount);
  for (int k = 0; k < kLoopCount; ++k) {
    old.General.Params(param::LoopMainSlot + k) = uint8_t(1 + 4 * k);
    old.General.Params(param::LoopSubSlot + k) = uint8_t(2 + 4 * k);
  }
  old.EventList[2].Name = Cp("первое подсобытие шлейфа 1");
  // Three commands with short names, as this old file holds; opening adds two empty ones after
  // them.
  FillNamedList(old.RemoteCommandList, 3, "Пароль", 6);
  DatBytes file;
  // Version byte 2 in the header.
  file.Text("Ver 2.1").Byte(2);
  file.Bytes += MainPart(old).Bytes;
  Tail(file, old);

  Configuration c = Defaults();
  ASSERT_EQ(Open(c, file.Bytes), SettingsFileStatus::Read);
  EXPECT_TRUE(feedback.Messages.empty());
  ASSERT_EQ(c.RemoteCommandList.size(), 5u);
  EXPECT_EQ(c.RemoteCommandList[2], old.RemoteCommandList[2]);
  EXPECT_EQ(c.RemoteCommandList[3], RemoteCtrlRec{});
  EXPECT_EQ(c.RemoteCommandList[4], RemoteCtrlRec{});
  // The smallest sub-event slot is 2 while the defaults now hold 3 template events: template
  // event 3 is inserted at position 2 and every sub-event slot moves by one.
  ASSERT_EQ(c.EventList.size(), old.EventList.size() + 1);
  EXPECT_EQ(c.EventList[2].Name, Cp("Неисправность питания"));
  EXPECT_EQ(c.EventList[2].Code(), 301);
  EXPECT_EQ(c.EventList[3].Name, Cp("первое подсобытие шлейфа 1"));
  for (int k = 0; k < kLoopCount; ++k) {
    EXPECT_EQ(c.General.Params(param::LoopMainSlot + k), 1 + 4 * k);
    EXPECT_EQ(c.General.Params(param::LoopSubSlot + k), 3 + 4 * k);
  }
  EXPECT_EQ(c.ConfigStamp, old.ConfigStamp);
  EXPECT_EQ(c.DeviceSoftwareVersion, old.DeviceSoftwareVersion);
}

TEST_F(SettingsFileTest, HeaderlessFileIsReadFromItsFirstByte) {
  Configuration old = CompactConfiguration();
  // Test1Period is the general block's first byte, so getting this value back shows the read began
  // at byte 0.
  old.General.Test1Period() = 0x81;
  // A single command, fewer than the defaults file lists.
  old.RemoteCommandList.resize(1);
  old.RemoteCommandList[0].Name = "7777";
  DatBytes file = MainPart(old);
  Tail(file, old);

  Configuration c = Defaults();
  ASSERT_EQ(Open(c, file.Bytes, "old.dat"), SettingsFileStatus::Read);
  EXPECT_TRUE(feedback.Messages.empty());
  // The opened path becomes the current file name.
  EXPECT_EQ(c.CurrentFileName, dir / "old.dat");
  EXPECT_EQ(c.General.Test1Period(), 0x81);
  EXPECT_EQ(c.OwnNumber, old.OwnNumber);
  EXPECT_EQ(c.DestinationList, old.DestinationList);
  // Read as the current version, then padded to the commands of the defaults file.
  ASSERT_EQ(c.RemoteCommandList.size(), size_t(c.RemoteCommandCount));
  EXPECT_EQ(c.RemoteCommandList[0].Name, "7777");
  EXPECT_EQ(c.IndicationFlags, old.IndicationFlags);
}

TEST_F(SettingsFileTest, UnknownVersionSaysSoAndKeepsTheConfiguration) {
  Configuration c = CompactConfiguration();
  c.CurrentFileName = "mine.dat";
  // The encoding before the open, to show afterwards that nothing changed.
  const std::string before = Encode(c);
  std::string bytes = before;
  // Byte 8 is the version byte, after the length byte and the seven header characters.
  bytes[8] = 4;
  ASSERT_EQ(Open(c, bytes), SettingsFileStatus::OtherVersion);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Text, kSettingsWrongVersion);
  EXPECT_EQ(feedback.Messages[0].Caption, "Ошибка");
  EXPECT_EQ(feedback.Messages[0].Icon, MessageIcon::Error);
  EXPECT_EQ(c.CurrentFileName, "mine.dat");
  // Identical bytes show that an unknown version leaves every part of the configuration as it was.
  EXPECT_TRUE(Encode(c) == before);
}

TEST_F(SettingsFileTest, FileEndingAfterTheTimeEventsIsRefusedWithTheDefaults) {
  const Configuration old = CompactConfiguration();
  DatBytes file;
  file.Text("Ver 3.3").Byte(3);
  // No section follows the main part.
  file.Bytes += MainPart(old).Bytes;

  // A configuration away from the defaults, to show that the refusal resets it rather than keeping
  // it.
  Configuration c = CompactConfiguration();
  c.CurrentFileName = "mine.dat";
  EXPECT_EQ(Open(c, file.Bytes), SettingsFileStatus::Foreign);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.LastText(), kSettingsForeignFile);
  // Unlike a damaged file, a foreign one leaves the configuration at the defaults with the file
  // name "default".
  EXPECT_EQ(c.CurrentFileName, "default");
  EXPECT_TRUE(c.ConfigStamp.empty());
  EXPECT_TRUE(c.DestinationList.empty());
  EXPECT_TRUE(c.OwnNumber.empty());
  EXPECT_EQ(c.IndicationFlags, 255);
  EXPECT_EQ(c.VoiceMessageLengths, decltype(c.VoiceMessageLengths){});
  EXPECT_EQ(c.DeviceSoftwareVersion, (std::array<uint8_t, 2>{0, 0}));
  // Even here the commands are padded to the defaults file's count.
  EXPECT_EQ(c.RemoteCommandList.size(), size_t(c.RemoteCommandCount));
}

TEST_F(SettingsFileTest, MissingLastSectionsTakeTheirDefaultsSilently) {
  const Configuration old = CompactConfiguration();
  std::string bytes = Encode(old);
  // The marker's length byte 7 is part of the search, so only a section start matches.
  const size_t block9 = bytes.find("\x07_block9");
  ASSERT_NE(block9, std::string::npos);
  // The file now ends just before _block9, so _block9 and _block10 are missing.
  bytes.resize(block9);

  Configuration c = Defaults();
  ASSERT_EQ(Open(c, bytes), SettingsFileStatus::Read);
  EXPECT_TRUE(feedback.Messages.empty());
  EXPECT_EQ(c.IndicationFlags, 0x0F);
  EXPECT_EQ(c.OwnNumber, old.OwnNumber);
  // Blocks 9 and 10 fall back to zeros without a message.
  EXPECT_EQ(c.VoiceMessageLengths[0], 0);
  EXPECT_EQ(c.DeviceSoftwareVersion, (std::array<uint8_t, 2>{0, 0}));
}

TEST_F(SettingsFileTest, ForeignTextInPlaceOfAMarkerIsConsumedAndTheSectionGenerated) {
  Configuration old = CompactConfiguration();
  DatBytes file;
  file.Text("Ver 3.3").Byte(3);
  file.Bytes += MainPart(old).Bytes;
  DatBytes tail;
  Tail(tail, old);
  // The "_block5" section is replaced by one unknown text; "_block6" follows directly.
  file.Text("_block4");
  file.Bytes += tail.Bytes.substr(tail.Bytes.find("\x07_block6"));

  Configuration c = Defaults();
  // The number of interval texts the defaults give, against which the generated one is counted.
  const size_t defaultTexts = c.IntervalTextList.size();
  ASSERT_EQ(Open(c, file.Bytes), SettingsFileStatus::Read);
  EXPECT_TRUE(feedback.Messages.empty());
  // The stamp lives in _block5, so it is not read.
  EXPECT_TRUE(c.ConfigStamp.empty());
  EXPECT_EQ(c.UssdForwardNumber, old.UssdForwardNumber);
  EXPECT_EQ(c.IndicationFlags, old.IndicationFlags);

  // The file's tables are those of the defaults; give it one table more to see a text generated.
  old.IntervalTableList.push_back(old.IntervalTableList.back());
  DatBytes more;
  more.Text("Ver 3.3").Byte(3);
  more.Bytes += MainPart(old).Bytes;
  more.Text("_block4");
  more.Bytes += tail.Bytes.substr(tail.Bytes.find("\x07_block6"));
  ASSERT_EQ(Open(c, more.Bytes), SettingsFileStatus::Read);
  ASSERT_EQ(c.IntervalTextList.size(), defaultTexts + 1);
  // With N default texts the generated one is number N + 1, with flags 6, the name Интервал n for
  // interval n and the default code line.
  const IntervalTextRec& generated = c.IntervalTextList.back();
  EXPECT_EQ(generated.Flags, 6);
  EXPECT_EQ(generated.Description, Cp("Описание ") + std::to_string(defaultTexts + 1));
  EXPECT_EQ(generated.Names[7][2], Cp("Интервал 7"));
  EXPECT_EQ(generated.Codes[0][0], "0, 000,00,000, 16,16, 0,0, 0");
}

// Every prefix of a valid file: one that ends where a section would begin is an older file
// that lacks the later sections (without "_block8" it leaves the defaults, with it it opens);
// any other is cut short and refused. None may crash, hang or read past its end.
TEST_F(SettingsFileTest, EveryPrefixIsAnOlderFileOrRefused) {
  const Configuration original = CompactConfiguration();
  const std::string bytes = Encode(original);
  ASSERT_LT(bytes.size(), 10000u);
  auto sectionStart = [&](const std::string& marker) {
    // Sections are found by their length byte and marker, as the writer puts them.
    const size_t at = bytes.find(char(marker.size()) + marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return at;
  };
  const std::set<size_t> withoutBlock8 = {sectionStart("_block5"), sectionStart("_block6"),
                                          sectionStart("_block7"), sectionStart("_block8")};
  const std::set<size_t> withBlock8 = {sectionStart("_block9"), sectionStart("_block10"),
                                       bytes.size()};
  // Each prefix from empty to the whole file, both ends included.
  for (size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
    std::istringstream in(bytes.substr(0, length));
    Configuration c;
    // Read from a stream, so the prefixes need no files.
    const SettingsFileStatus status = ReadSettingsFile(c, defaults, in, "cut.dat");
    if (withBlock8.count(length)) {
      ASSERT_EQ(status, SettingsFileStatus::Read);
      EXPECT_EQ(c.IndicationFlags, original.IndicationFlags);
      EXPECT_EQ(c.DestinationList, original.DestinationList);
      EXPECT_EQ(c.TimeEventList, original.TimeEventList);
      // The software version is in _block10, so only the whole file carries it.
      EXPECT_EQ(c.DeviceSoftwareVersion[0], length == bytes.size() ? 3 : 0);
      EXPECT_EQ(c.RemoteCommandList.size(), size_t(c.RemoteCommandCount));
    } else if (withoutBlock8.count(length)) {
      // Ending at or before the _block8 start counts as foreign, so the configuration takes the
      // defaults.
      ASSERT_EQ(status, SettingsFileStatus::Foreign);
      EXPECT_EQ(c.CurrentFileName, "default");
      EXPECT_TRUE(c.DestinationList.empty());
      EXPECT_TRUE(c.OwnNumber.empty());
    } else {
      ASSERT_EQ(status, SettingsFileStatus::Damaged);
    }
  }
}

// Whatever cannot be opened as a settings file says so with the file's name and leaves the
// configuration exactly as it was.
TEST_F(SettingsFileTest, AFailedOpenKeepsTheConfigurationAndNamesTheFile) {
  Configuration c = CompactConfiguration();
  // Values away from the defaults, so any reset would show in the encoding.
  c.CurrentFileName = "mine.dat";
  c.OwnNumber = "+70001112233";
  const std::string before = Encode(c);
  const std::string whole = Encode(FullConfiguration());
  // A folder named like a settings file, to open as one.
  fs::create_directory(dir / "folder.dat");
  // 3000 pseudo-random bytes, each the top byte of a linear congruential state; the fixed seed
  // makes the file the same on every run.
  std::string random(3000, '\0');
  uint32_t state = 12345;
  for (char& b : random) b = char((state = state * 1103515245u + 12345u) >> 24);

  struct Case {
    const char* what;
    std::string name;
    std::optional<std::string> bytes;  // none: the path is not written
    SettingsFileStatus status;
    std::string says;                  // empty: the damaged-file message with the name
  };
  const Case cases[] = {
      {"empty", "empty.dat", "", SettingsFileStatus::Damaged, ""},
      {"random bytes", "random.dat", random, SettingsFileStatus::Damaged, ""},
      {"a text file", "notes.dat", ReadBytes(dir / "ZavIved.ini"), SettingsFileStatus::Damaged,
       ""},
      {"cut in the main part", "cut.dat", whole.substr(0, whole.size() / 3),
       SettingsFileStatus::Damaged, ""},
      {"cut inside the last section", "cut.dat", whole.substr(0, whole.size() - 1),
       SettingsFileStatus::Damaged, ""},
      {"cut inside the header", "cut.dat", whole.substr(0, 6), SettingsFileStatus::Damaged, ""},
      {"a folder", "folder.dat", std::nullopt, SettingsFileStatus::Damaged, ""},
      {"missing", "absent.dat", std::nullopt, SettingsFileStatus::Missing,
       std::string(kSettingsCannotOpen) + (dir / "absent.dat")},
      {"other version", "v4.dat", whole.substr(0, 8) + '\x04' + whole.substr(9),
       SettingsFileStatus::OtherVersion, kSettingsWrongVersion},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    feedback.Messages.clear();
    // Cases without bytes are the folder and the absent path, which are not written.
    if (k.bytes) WriteBytes(dir / k.name, *k.bytes);
    EXPECT_EQ(OpenSettingsFile(c, defaults, dir / k.name, feedback), k.status);
    ASSERT_EQ(feedback.Messages.size(), 1u);
    EXPECT_EQ(feedback.Messages[0].Caption, "Ошибка");
    // The damaged-file message names the file as given in the case, not its full path.
    const std::string damaged = "Файл " + k.name + " повреждён или не является файлом настроек.";
    EXPECT_EQ(feedback.LastText(), k.says.empty() ? damaged : k.says);
    // An unchanged encoding shows that no part of the configuration was touched.
    EXPECT_TRUE(Encode(c) == before);
    EXPECT_EQ(c.CurrentFileName, "mine.dat");
  }
}

// A failed save never touches the file already there.
TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
  Configuration c = FullConfiguration();
  c.CurrentFileName = "before.dat";
  const std::string target = dir / "keep.dat";
  // Contents that are not a settings file, to show the target is left byte for byte.
  const std::string oldBytes = "the previous settings";
  WriteBytes(target, oldBytes);
  fs::create_directory(dir / "folder.dat");

  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"folder missing", dir / "no such folder/x.dat", "Папка не найдена"},
      {"target is a folder", dir / "folder.dat", "Это папка, а не файл"},
      {"file size limit reached mid-write", target, "Превышен допустимый размер файла"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string error;
    rlimit saved{};
    // The current limit is kept so it can be restored right after the save.
    getrlimit(RLIMIT_FSIZE, &saved);
    if (k.path == target) {
      // The file may not grow past 1000 bytes: writing fails half way, as on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      rlimit small = saved;
      small.rlim_cur = 1000;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const bool saved_ok = SaveSettingsFile(c, k.path, error);
    // Restored before any check, so later writes in this test and the next ones are not limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(saved_ok);
    // The message is kSettingsCannotSave, the path, CR LF, then the reason.
    EXPECT_EQ(error, std::string(kSettingsCannotSave) + k.path + "\r\n" + k.reason);
    // A failed save keeps the previous current file name.
    EXPECT_EQ(c.CurrentFileName, "before.dat");
  }
  // Even the case aimed at this file left its old bytes in place.
  EXPECT_EQ(ReadBytes(target), oldBytes);
  EXPECT_TRUE(fs::is_directory(dir / "folder.dat"));
  // Saving onto a folder wrote nothing inside it.
  EXPECT_TRUE(fs::is_empty(dir / "folder.dat"));
  // No temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ZavIved.ini", "folder.dat", "keep.dat"}));
}

TEST_F(SettingsFileTest, SaveReplacesTheOldFileWhole) {
  Configuration c = CompactConfiguration();
  const std::string target = dir / "a.dat";
  // 100000 bytes, more than the compact file, so any old tail left behind would show.
  WriteBytes(target, std::string(100000, 'x'));  // longer than the new content
  std::string error;
  ASSERT_TRUE(SaveSettingsFile(c, target, error)) << error;
  EXPECT_TRUE(ReadBytes(target) == Encode(c));
  // Only the defaults file and a.dat remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// The file holds passwords: a save over a file kept from other readers keeps it so.
TEST_F(SettingsFileTest, SaveKeepsThePermissionsOfTheReplacedFile) {
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  const std::string kept = dir / "private.dat", fresh = dir / "fresh.dat";
  WriteBytes(kept, "old");
  fs::permissions(kept, ownerOnly);
  Configuration c = CompactConfiguration();
  std::string error;
  // Mask 022 removes write for group and others, so a new file gets 0644.
  const mode_t savedMask = umask(022);
  const bool keptSaved = SaveSettingsFile(c, kept, error);
  const bool freshSaved = SaveSettingsFile(c, fresh, error);
  umask(savedMask);
  ASSERT_TRUE(keptSaved && freshSaved) << error;
  EXPECT_TRUE(ReadBytes(kept) == Encode(c));
  // The replaced file keeps owner read and write only, not the wider 0644 the mask allows.
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, ownerOnly);
  // A new file gets what the process's mask allows.
  EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
            ownerOnly | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(SettingsFileTest, TextsAndListsBeyondTheirLengthByteAreRefused) {
  Configuration c = CompactConfiguration();
  c.SmsMessageList.resize(3);
  // 256 bytes, one more than a length byte holds.
  c.SmsMessageList[2].Name = LongText("Слишком длинный текст", 256);
  std::string bytes, error;
  EXPECT_FALSE(EncodeSettingsFile(c, bytes, error));
  // The message names the list and the record number counted from 1.
  EXPECT_EQ(error, "Текст длиннее 255 символов не помещается в файл: Sms сообщения, запись 3");
  c.SmsMessageList[2].Name = LongText("Текст", 255);
  EXPECT_TRUE(EncodeSettingsFile(c, bytes, error));

  // 256 events, one more than a count byte holds.
  c.EventList.resize(256);
  EXPECT_FALSE(EncodeSettingsFile(c, bytes, error));
  EXPECT_EQ(error, "Больше 255 записей не помещается в файл: события");
  const std::string target = dir / "t.dat";
  WriteBytes(target, "old");
  // Encoding fails before the target is touched, so the old bytes remain.
  EXPECT_FALSE(SaveSettingsFile(c, target, error));
  EXPECT_EQ(ReadBytes(target), "old");
}

TEST(FileMenu, DatExtensionOnlyWhenTheNameHasNone) {
  // Only a name without a dot in its last part gets .dat; a dot in a folder name does not count
  // with either slash, and a trailing dot counts as an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/obj", "/home/u/obj.dat"},
      {"/home/u/obj.dat", "/home/u/obj.dat"},
      {"/home/u/obj.txt", "/home/u/obj.txt"},
      {"/home/u/obj.", "/home/u/obj."},
      {"/home/u.v/obj", "/home/u.v/obj.dat"},
      {"C:\\Settings.old\\obj", "C:\\Settings.old\\obj.dat"},
      {"obj", "obj.dat"},
  };
  for (const auto& [chosen, expected] : cases) EXPECT_EQ(WithDatExtension(chosen), expected) << chosen;
}

TEST(FileMenu, DialogsStartInTheSettingsFolderBesideTheExecutable) {
  TempDir dir;
  // The folder is Settings inside the executable's folder.
  EXPECT_EQ(SettingsFolder("/opt/zv"), "/opt/zv/Settings");
  // Creates the folder when it is missing and returns its path.
  const std::string folder = PrepareSettingsFolder(dir.Path().string());
  EXPECT_EQ(folder, dir / "Settings");
  EXPECT_TRUE(fs::is_directory(folder));
  // A file in the way: the dialogs fall back to the executable's folder.
  TempDir other;
  WriteBytes(other / "Settings", "");
  EXPECT_EQ(PrepareSettingsFolder(other.Path().string()), other.Path().string());
}

TEST(FileMenu, CaptionShowsTheFileNameAndTheStamp) {
  Configuration c;
  EXPECT_EQ(MainWindowCaption(c), "Вирел-2 Конфигуратор v5.6 - default");
  // Without a file the caption ends in default; with one it shows the name without folders and the
  // stamp in parentheses padded with spaces.
  c.CurrentFileName = "/home/u/Settings/Объект 5.dat";
  c.ConfigStamp = "13.12.2026 01:02";
  EXPECT_EQ(MainWindowCaption(c), "Вирел-2 Конфигуратор v5.6 - Объект 5.dat ( 13.12.2026 01:02 )");
}

TEST(FileMenu, SaveAsAddsTheExtensionAndReportsAFailure) {
  TempDir dir;
  Configuration c;
  test::RecordingFeedback feedback;
  // A name without extension gets .dat, the file is written and becomes current.
  ASSERT_TRUE(SaveSettingsAs(c, dir / "obj", feedback));
  EXPECT_TRUE(fs::exists(dir / "obj.dat"));
  EXPECT_EQ(c.CurrentFileName, dir / "obj.dat");
  EXPECT_TRUE(feedback.Messages.empty());

  EXPECT_FALSE(SaveSettingsAs(c, dir / "missing/obj", feedback));
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Caption, "Ошибка");
  // The message carries the name with its added .dat and the reason; the current file stays the
  // last one saved.
  EXPECT_EQ(feedback.LastText(),
            std::string(kSettingsCannotSave) + dir / "missing/obj.dat" + "\r\nПапка не найдена");
  EXPECT_EQ(c.CurrentFileName, dir / "obj.dat");
}

TEST(DestinationRemoval, MaskBitsOfLaterDestinationsMoveToTheFront) {
  struct Case { int32_t mask; int d; int32_t expected; };
  // Removing destination d clears bit 7 - d, moves each lower bit up one and clears bit 0: 0xA5
  // without 2 keeps bits 7 and 6 as 10, shifts 00101 up to 01010 and ends in 0, giving 0x8A. Bits
  // above the eight drop out, so 0x1FF without 3 gives 0xFE.
  const Case cases[] = {
      {0x80, 0, 0x00}, {0xC0, 0, 0x80}, {0xFF, 0, 0xFE}, {0xA5, 2, 0x8A},
      {0x01, 7, 0x00}, {0x03, 7, 0x02}, {0x1FF, 3, 0xFE},
  };
  for (const Case& k : cases)
    EXPECT_EQ(MaskWithoutDestination(k.mask, k.d), k.expected) << k.mask << " without " << k.d;
}

TEST(DestinationRemoval, RemovingAllClearsTheirBitsAndSetsParamsZero) {
  Configuration c;
  c.DestinationList.resize(3);
  c.EventList.resize(2);
  c.EventList[0].DestMask() = 0xF0;  // destinations 0..3, of which 3 does not exist
  c.EventList[1].DestMask() = 0xE0;
  c.General.Params(param::AllDestinationsRemoved) = 0;
  // Three removals from the front turn 0xF0 into 0xE0, 0xC0 and then 0x80, leaving destination 3's
  // bit in front; 0xE0 ends at 0x00.
  FreeAllDestinations(c);
  EXPECT_TRUE(c.DestinationList.empty());
  EXPECT_EQ(c.General.Params(param::AllDestinationsRemoved), 1);
  EXPECT_EQ(c.EventList[0].DestMask(), 0x80);
  EXPECT_EQ(c.EventList[1].DestMask(), 0x00);
}

}  // namespace
}  // namespace zv
