// Programming the simulated transmitter and reading it back, in-process: every area of a full
// configuration comes back, with the differences the device format defines.
#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>

#include "link/device_commands.h"
#include "link/device_regions.h"
#include "link/program_device.h"
#include "link/read_device.h"
#include "model/byte_order.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "model/sms_template.h"
#include "model/text_1251.h"
#include "report/report.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/forwarding_port.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

// Configuration texts are held in CP1251. Cp turns the UTF-8 literals of this file into that form.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// Keeps every request frame written to the device.
class RecordingPort : public test::ForwardingPort {
 public:
  using ForwardingPort::ForwardingPort;
  // Each write is one request frame. Tests read byte 3 as the command and the bytes from 4 as its
  // arguments, and drop the last two.
  size_t Write(const uint8_t* d, size_t n) override {
    Frames.emplace_back(d, d + n);
    return ForwardingPort::Write(d, n);
  }
  // Frames in the order written. Tests clear the list to record only the calls they look at.
  std::vector<std::vector<uint8_t>> Frames;
};

DefaultsFile Defaults() {
  // Falls back to the current folder when ZV_BINARY_DIR is unset.
  const char* dir = std::getenv("ZV_BINARY_DIR");
  return DefaultsFile(std::string(dir ? dir : ".") + "/ZavIved.ini");
}

struct Rig {
  // The default info ends in 5 and 6, which programming stores as the device software version. The
  // second byte, 14, is the level that the level tests vary.
  explicit Rig(std::array<uint8_t, 4> info = {0x31, 14, 5, 6}) : device(clock, Settings(info)) {
    std::string why;
    // The port is opened and access taken with the simulator's password, so every test starts
    // inside an access.
    EXPECT_EQ(port.Open("COM1", {}, why), PortOpenResult::Ok);
    port.SetTimeouts({100, 1, 100, 1, 1});
    EXPECT_TRUE(TakeAccess(link, "1234"));
  }
  // Static, so CommandRun and the button tests can build the same device without a Rig.
  static sim::SimSettings Settings(std::array<uint8_t, 4> info) {
    sim::SimSettings s;
    s.Password = "1234";
    s.DeviceInfo = info;
    return s;
  }
  // Declaration order matters: each member takes references to those above it.
  test::FakeClock clock;
  sim::SimDevice device;
  sim::SimPort simPort{device, clock};
  RecordingPort port{simPort};
  test::RecordingFeedback feedback;
  DeviceLink link{port, feedback, clock};
};

// Builds a phone with a CP1251 name; formats and flags are set through their own accessors.
PhoneRec Phone(const char* name, std::string dial, std::string gsm, std::string line, uint32_t formats, uint8_t flags) {
  PhoneRec p;
  p.Name = Cp(name);
  p.Dial = std::move(dial);
  p.GsmPrefix = std::move(gsm);
  p.LinePrefix = std::move(line);
  p.SetFormats(formats);
  p.PhoneFlags() = flags;
  return p;
}

// Each (low, high) pair becomes a low bound and a width: {200, 500} gives Low 200 and Width 300.
IntervalTableRec Table(std::vector<std::pair<int, int>> bounds) {
  IntervalTableRec t;
  t.Kind() = 1;
  t.Count() = int(bounds.size());
  for (size_t n = 0; n < bounds.size(); ++n) {
    t.Low(int(n)) = bounds[n].first;
    t.Width(int(n)) = bounds[n].second - bounds[n].first;
  }
  return t;
}

// Names each interval "Зона <n><kind letter>", for example "Зона 2a" for interval 2 and kind 0, so
// every name differs.
IntervalTextRec Texts(const char* description, int count, int32_t flags) {
  IntervalTextRec t;
  t.Flags = flags;
  t.Description = Cp(description);
  for (int n = 0; n < count; ++n)
    for (int k = 0; k < IntervalTextRec::kKinds; ++k)
      t.Names[size_t(n)][size_t(k)] = Cp("Зона ") + std::to_string(n) + char('a' + k);
  t.Names[1][1] = Cp("Интервал 1");  // the default name is not carried, and need not be
  return t;
}

// A configuration that uses every area of the device.
Configuration FullConfiguration() {
  Configuration c;
  // Starts from the delivered defaults, so the event, reaction, table and user lists already hold
  // their default entries.
  SetDefaults(c, Defaults());
  GeneralSettings& g = c.General;
  c.PinCode = "4321";
  c.DeviceAddress = "4071";
  g.Test1Period() = 0x81;
  g.Test2Period() = 12;
  g.LineCheckPeriod() = 0x85;
  g.PriorityDialTime() = 17;
  g.LineDialDelay() = 9;
  g.LineFlags() = 0xC6;
  g.ServiceFlags() = 0x5A;  // bits 6, 4, 3, 1
  c.IndicationFlags = 0x9C;
  c.RelayOptions = {12, 3, 0};
  c.RemoteCtrlModes = {128, 3, 130, 0, 5, 255, 17, 128};
  c.LoopOptions = {93, 193, 255, 0, 1, 2, 3, 4};
  // Params 1 to 16 get 7, 14, …, 112.
  for (int i = 1; i <= 16; ++i) g.Params(i) = uint8_t(7 * i);
  c.VoiceMessageLengths[0] = 300;
  c.VoiceMessageLengths[4] = 1;
  // 0xABCD checks that both bytes of a length come back.
  c.VoiceMessageLengths[15] = 0xABCD;
  g.Params(param::VoiceMessageCount) = 3;

  c.WorkPhones = {"+79161234567", "???", "8p495t1234", "0", "", "*100#", "1234567890123456", "#21*"};
  c.OwnNumber = "+79001112233";
  c.SmsCenterNumber = "+79168999100";
  c.BalanceOutNumber = "*102#";
  c.BalanceInNumber = "Balance:123 RUB";  // 15 characters, stored as text
  c.UssdForwardNumber = "89031234567";

  // Loops: fire, guard, control, guard; tables beyond index 6, one of them used twice.
  uint8_t flags[kLoopCount] = {5 | 0x08, 4 | 0x80 | 0x40, 24 | 0x20, 4};
  // For each loop k: reaction time 6 + k, arm delay 10 + k and disarm delay 40 + k.
  for (int k = 0; k < kLoopCount; ++k) {
    g.Params(param::LoopFlags + k) = flags[k];
    g.Params(param::LoopReactionTime + k) = uint8_t(6 + k);
    g.Params(param::LoopArmDelay + k) = uint8_t(10 + k);
    g.Params(param::LoopDisarmDelay + k) = uint8_t(40 + k);
  }
  // Group bits for loops 0, 1 and 3; loop 2 keeps its default.
  g.Params(param::LoopGroups + 0) = 0x0C;
  g.Params(param::LoopGroups + 1) = 0x05;
  g.Params(param::LoopGroups + 3) = 0x0F;
  size_t first = c.IntervalTableList.size();  // 7 with the delivered defaults
  c.IntervalTableList.push_back(Table({{0, 200}, {200, 500}, {500, 1023}}));
  c.IntervalTextList.push_back(Texts("Три зоны", 3, 0x13));
  c.IntervalTableList.push_back(Table({{0, 90}, {90, 180}, {180, 270}, {270, 360}, {360, 450}, {450, 1023}}));
  c.IntervalTextList.push_back(Texts("Шесть зон", 6, 0x16));
  // Loops 0 and 2 share the three-interval table, loop 1 takes the six-interval one, and loop 3
  // takes the delivered table at index 2.
  int tables[kLoopCount] = {int(first), int(first + 1), int(first), 2};
  for (int k = 0; k < kLoopCount; ++k) g.Params(param::LoopIntervalTable + k) = uint8_t(tables[k]);
  // Loop 2's six intervals need five sub-event slots: two more than the default block.
  int sub1 = g.Params(param::LoopSubSlot + 1);
  // Two empty events go in after the three sub-slots of loop index 1, growing its block to five.
  // Every later loop's main and sub slot must then move by the same 2, or they would point at the
  // wrong events.
  c.EventList.insert(c.EventList.begin() + sub1 + 3, 2, EventRec{});
  for (int k = 2; k < kLoopCount; ++k) {
    g.Params(param::LoopMainSlot + k) += 2;
    g.Params(param::LoopSubSlot + k) += 2;
  }
  // Words are derived from the index so that every event differs. For i = 3: flags 0, code 211,
  // section 3, zone 996, destination mask 0x1F.
  for (size_t i = 0; i < c.EventList.size(); ++i) {
    EventRec& e = c.EventList[i];
    e.Flags() = i % 3 ? 0x40 : 0;
    e.Code() = int32_t(100 + 37 * i) % 1000;
    e.Section() = int32_t(i % 100);
    e.Zone() = int32_t(999 - i);
    e.SmsNew() = int32_t(i % 5);
    e.SmsRestore() = int32_t((i + 2) % 4);
    e.VoiceRestore() = int32_t(i % 16);
    e.VoiceNew() = int32_t((i + 1) % 16);
    e.DestMask() = int32_t(0xFF >> (i % 8));
  }

  // Eight destinations; the last two without phones, which programming leaves out.
  auto destination = [&](const char* name, uint8_t destFlags, int confirm, int limit, std::vector<PhoneRec> phones) {
    DestinationRec d;
    d.Name = Cp(name);
    d.DestFlags() = destFlags;
    d.SetConfirmWait(confirm);
    d.SetDeliveryLimit(limit);
    d.Phones = std::move(phones);
    c.DestinationList.push_back(d);
  };
  destination("Пульт охраны", 0xC8, 15, 8, {Phone("Основной", "84951234567", "8", "9", 0x31, 0xF2),
                                             Phone("Телефон 2", "p12t34", "", "0p", 0x12, 0x40),
                                             Phone("Резерв", "?", "+7", "", 0x94, 0x0F)});
  destination("Адресат2", 0x88, 30, 1, {Phone("Телефон 1", "112", "", "", 0x20, 0xF0),
                                         Phone("Дежурный", "*#0123", "#", "*", 0x03, 0x31)});
  destination("Адресат4", 0x41, 60, 31, {Phone("Телефон 1", "5551234", "", "", 0x90, 0x80)});
  destination("Склад", 0x24, 2, 181, {Phone("Сторож", "9876543210", "", "", 0x44, 0x13),
                                       Phone("Телефон 2", "1", "2", "3", 0x01, 0x02)});
  destination("Офис", 0x10, 7, 91, {Phone("Телефон 1", "7", "", "", 0x50, 0xE5)});
  destination("Дача", 0x02, 9, 61, {Phone("Сосед", "+380441234567", "", "", 0x60, 0xA6)});
  destination("Без телефонов", 0x01, 5, 3, {});
  // The two phoneless destinations come last. Placed before another destination, they make
  // programming refuse the configuration, as the limits test shows.
  destination("Адресат6", 0x89, 30, 1, {});

  // Relay items on all three outputs: loop intervals, loop events and common events.
  auto item = [](int type, int reaction, int priority) {
    RelayItemRec r;
    r.EventType() = type;
    r.Reaction() = reaction;
    r.Priority() = priority;
    return r;
  };
  // RelayItems(output, node); node 4 of output 0 gets eight items.
  c.RelayItems(0, 0) = {item(0, 0x81, 1), item(2, 0x42, 9), item(25, 3, 5)};
  c.RelayItems(0, 4) = {item(40, 0, 1), item(41, 1, 2), item(42, 2, 3), item(43, 3, 4), item(44, 4, 5),
                        item(45, 5, 6), item(20, 6, 7), item(30, 0xC6, 8)};
  c.RelayItems(1, 1) = {item(5, 1, 0), item(26, 2, 2)};
  c.RelayItems(1, 3) = {item(1, 3, 3), item(29, 4, 4)};
  c.RelayItems(2, 2) = {item(3, 0x80, 9), item(22, 0x40, 1), item(7, 6, 6)};
  c.RelayItems(2, 4) = {item(28, 1, 1)};
  // The contact setting of each of the three relays.
  g.Params(param::RelayContact + 0) = 1;
  g.Params(param::RelayContact + 1) = 0;
  g.Params(param::RelayContact + 2) = 1;

  // Users with passwords and keys.
  c.UserRecList[0].Name = "123456";
  auto user = [&](int number, int userFlags, std::string password, std::array<int, 6> key) {
    UserRec u;
    u.UserNumber() = number;
    u.UserFlags() = userFlags;
    u.Name = std::move(password);
    for (int i = 0; i < 6; ++i) {
      u.KeyByte(i) = key[size_t(i)];
      // KeyPresent is set as soon as one key byte is non-zero, so users 1 and 31 have no key.
      if (key[size_t(i)]) u.KeyPresent() = 1;
    }
    c.UserRecList.push_back(u);
  };
  user(5, 0x0F, "98765", {1, 2, 3, 4, 5, 0xFE});
  user(1, 0x08, "1", {0, 0, 0, 0, 0, 0});
  user(27, 0x20, "", {0x11, 0, 0, 0, 0, 0x99});
  user(31, 0x03, "0000", {0, 0, 0, 0, 0, 0});

  // Remote commands with passwords, phone parameters.
  for (size_t i = 0; i < c.RemoteCommandList.size(); ++i) {
    // Masks cycle 0x80, 0x40, …, 0x01. Odd commands get the name 1000 + i as their password and
    // even ones none, and command 0 then gets "123456".
    c.RemoteCommandList[i].PhoneMask() = int32_t(0x80 >> (i % 8));
    c.RemoteCommandList[i].Name = i % 2 ? std::to_string(1000 + i) : "";
  }
  c.RemoteCommandList[0].Name = "123456";
  // Masks 0x11, 0x22, 0x33, …; for i = 2 the mask is 0x33.
  for (size_t i = 0; i < c.PhoneParamList.size(); ++i) c.PhoneParamList[i].PhoneMask() = int32_t(0x11 * (i + 1));

  // SMS texts with Cyrillic letters and the byte 0xFF ("я").
  SmsStringRec sms;
  sms.Name = Cp("Тревога в зоне %(insEvZone), я %c[254] %s[1]");
  c.SmsMessageList.push_back(sms);
  sms.Name = Cp("Норма ") + "%(insEvNum)";
  // The substring is put first in its list.
  c.SmsSubstringList.insert(c.SmsSubstringList.begin(), sms);
  c.SmsProfileList.push_back(SmsStringRec{});

  // Time events whose fifth word is 1, 2 and larger.
  int32_t fifth[] = {1, 2, 200, 0, 77};
  // Days 0, 7, …, 28, hours 23 down to 19, and minutes 59, 48, 37, 26 and 15.
  for (int i = 0; i < 5; ++i) {
    TimeEventRec t;
    t.Day() = i * 7;
    t.Hour() = 23 - i;
    t.Minute() = 59 - 11 * i;
    t.TargetEvent() = fifth[i];
    c.TimeEventList.push_back(t);
  }
  return c;
}

// The report describes the configuration, not the way it came: what reading gives and the
// same configuration saved and opened again are reported alike.
TEST(ProgramReadTest, TheReportOfAReadConfigurationIsThatOfItsSavedFile) {
  Rig rig;
  Configuration c = FullConfiguration();
  ASSERT_EQ(ProgramDevice(rig.link, c), 0) << rig.feedback.LastText();
  Configuration read;
  SetDefaults(read, Defaults());
  ASSERT_EQ(ReadDevice(rig.link, read, Defaults()), 0) << rig.feedback.LastText();
  // ReportOrigin marks a read configuration as read from the device.
  EXPECT_EQ(ReportOrigin(read), kReadFromDevice);

  test::TempDir dir;
  std::string error;
  // A copy is saved, so nothing the save does to its argument touches `read`.
  Configuration saved = read;
  ASSERT_TRUE(SaveSettingsFile(saved, dir.File("read.dat"), error)) << error;
  Configuration reopened;
  // Reopened from the file, the configuration is then reported with the same options as `read`,
  // and the two must match section by section.
  ASSERT_EQ(OpenSettingsFile(reopened, Defaults(), dir.File("read.dat"), rig.feedback), SettingsFileStatus::Read);
  for (const bool secrets : {false, true}) {
    const ReportOptions options{"read.dat", "13.12.2026 12:00", secrets};
    const Report fromDevice = BuildReport(read, options);
    const Report fromFile = BuildReport(reopened, options);
    ASSERT_EQ(fromDevice.Sections.size(), fromFile.Sections.size());
    for (size_t s = 0; s < fromDevice.Sections.size(); ++s)
      EXPECT_EQ(fromDevice.Sections[s], fromFile.Sections[s]) << fromDevice.Sections[s].Title;
  }
}

TEST(ProgramReadTest, EveryAreaComesBack) {
  Rig rig;
  Configuration c = FullConfiguration();
  ProgramOptions programOptions;
  // Four gains go to the device. Only the third and fourth are read back, as Edit21 and Edit24.
  programOptions.Gains = {70, 140, 7, 45};
  int titles = 0;
  // UpdateTitle must be called exactly once by a successful programming.
  programOptions.UpdateTitle = [&] { ++titles; };
  ASSERT_EQ(ProgramDevice(rig.link, c, programOptions), 0) << rig.feedback.LastText();
  ASSERT_EQ(rig.feedback.Messages.size(), 1u) << rig.feedback.Messages[0].Text;
  EXPECT_EQ(rig.feedback.LastText(), "Устройство запрограммированно");
  EXPECT_EQ(rig.feedback.Messages[0].Caption, "");
  EXPECT_EQ(titles, 1);
  // Programming gives `c` a 16-character stamp, which reading must return unchanged.
  EXPECT_EQ(c.ConfigStamp.size(), 16u);
  // The software version comes from bytes 5 and 6 of the Rig's device info.
  EXPECT_EQ(c.DeviceSoftwareVersion, (std::array<uint8_t, 2>{5, 6}));

  Configuration r;
  SetDefaults(r, Defaults());
  LineGains gains;
  ReadOptions readOptions;
  readOptions.Gains = &gains;
  rig.feedback.Messages.clear();
  ASSERT_EQ(ReadDevice(rig.link, r, Defaults(), readOptions), 0) << rig.feedback.LastText();
  ASSERT_EQ(rig.feedback.Messages.size(), 1u) << rig.feedback.Messages[0].Text;
  EXPECT_EQ(rig.feedback.LastText(), "Настройки считаны");
  // A read configuration takes the file name "Read".
  EXPECT_EQ(r.CurrentFileName, "Read");
  EXPECT_EQ(r.ConfigStamp, c.ConfigStamp);
  EXPECT_EQ(gains.Edit21, 7);
  EXPECT_EQ(gains.Edit24, 45);

  // General parameters; bit 5 of ServiceFlags goes with bit 4 and is cleared on reading.
  EXPECT_EQ(r.PinCode, "4321");
  EXPECT_EQ(r.DeviceAddress, "4071");
  // Only offsets 0 and 8 to 13 of the general bytes must match byte for byte.
  for (int offset : {0, 8, 9, 10, 11, 12, 13})
    EXPECT_EQ(r.General.Bytes[size_t(offset)], c.General.Bytes[size_t(offset)]) << "general byte " << offset;
  // Params 1 to 17 and 50 to 84 must come back; those in between are not compared.
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(r.General.Params(k), c.General.Params(k)) << "Params " << k;
  for (int k = 50; k <= 84; ++k) EXPECT_EQ(r.General.Params(k), c.General.Params(k)) << "Params " << k;
  EXPECT_EQ(r.IndicationFlags, c.IndicationFlags);
  // The third relay option was 0 and is not compared.
  EXPECT_EQ(r.RelayOptions[0], 12);
  EXPECT_EQ(r.RelayOptions[1], 3);
  EXPECT_EQ(r.RemoteCtrlModes, c.RemoteCtrlModes);
  EXPECT_EQ(r.LoopOptions, c.LoopOptions);
  EXPECT_EQ(r.VoiceMessageLengths, c.VoiceMessageLengths);
  EXPECT_EQ(r.DeviceSoftwareVersion, c.DeviceSoftwareVersion);

  // Phone numbers: "?" anywhere reads back as "???"; 16 digits fit a work phone.
  EXPECT_EQ(r.WorkPhones, c.WorkPhones);
  EXPECT_EQ(r.OwnNumber, c.OwnNumber);
  EXPECT_EQ(r.SmsCenterNumber, c.SmsCenterNumber);
  EXPECT_EQ(r.BalanceOutNumber, c.BalanceOutNumber);
  EXPECT_EQ(r.BalanceInNumber, "Balance:123 RUB");
  EXPECT_EQ(r.UssdForwardNumber, c.UssdForwardNumber);

  // Destinations: the two without phones at the end do not come back.
  ASSERT_EQ(r.DestinationList.size(), 6u);
  for (size_t d = 0; d < r.DestinationList.size(); ++d) {
    const DestinationRec& want = c.DestinationList[d];
    const DestinationRec& got = r.DestinationList[d];
    // Reading numbers destinations and phones from 1, in their order.
    EXPECT_EQ(got.AutoNo(), int(d + 1));
    EXPECT_EQ(got.DestFlags(), want.DestFlags()) << d;
    EXPECT_EQ(got.ConfirmWait(), want.ConfirmWait()) << d;
    EXPECT_EQ(got.DeliveryLimit(), want.DeliveryLimit()) << d;
    // Every name comes back, also a default name of a position that reading renumbers.
    EXPECT_EQ(got.Name, want.Name) << d;
    ASSERT_EQ(got.Phones.size(), want.Phones.size());
    for (size_t p = 0; p < want.Phones.size(); ++p) {
      const PhoneRec& a = want.Phones[p];
      const PhoneRec& b = got.Phones[p];
      EXPECT_EQ(b.Name, a.Name) << d << "/" << p;
      EXPECT_EQ(b.Dial, a.Dial == "?" ? "???" : a.Dial.substr(0, 10));
      EXPECT_EQ(b.GsmPrefix, a.GsmPrefix);
      EXPECT_EQ(b.LinePrefix, a.LinePrefix);
      EXPECT_EQ(b.Formats(), a.Formats());
      EXPECT_EQ(b.PhoneFlags(), a.PhoneFlags());
      EXPECT_EQ(b.AutoNo(), int(p + 1));
    }
  }

  // Interval tables: the loops keep their tables' intervals, descriptions and names; tables
  // unknown to the reading side are appended.
  for (int k = 0; k < kLoopCount; ++k) {
    size_t tc = c.General.Params(param::LoopIntervalTable + k), tr = r.General.Params(param::LoopIntervalTable + k);
    // The read table index must be in range before it is used to look up the table.
    ASSERT_LT(tr, r.IntervalTableList.size());
    EXPECT_EQ(tr, tc) << "loop " << k;
    IntervalTableRec a = c.IntervalTableList[tc], b = r.IntervalTableList[tr];
    EXPECT_EQ(b.Count(), a.Count());
    for (int n = 0; n < a.Count(); ++n) {
      EXPECT_EQ(b.Low(n), a.Low(n));
      EXPECT_EQ(b.Width(n), a.Width(n));
    }
    const IntervalTextRec &ta = c.IntervalTextList[tc], &tb = r.IntervalTextList[tr];
    EXPECT_EQ(tb.Description, ta.Description);
    // Only the low three flag bits are carried by the device.
    EXPECT_EQ(tb.Flags & 7, ta.Flags & 7);
    for (int n = 0; n < a.Count(); ++n) EXPECT_EQ(tb.Names[size_t(n)], ta.Names[size_t(n)]) << k << "/" << n;
  }
  EXPECT_EQ(r.IntervalTableList.size(), c.IntervalTableList.size());
  // For the first added table, the reader keeps its own bits above the low three: (0x56 & ~7) |
  // (0x13 & 7) = 0x50 | 3 = 0x53.
  EXPECT_EQ(r.IntervalTextList[7].Flags, (0x56 & ~7) | (0x13 & 7));  // flags beyond the low three are the reader's

  // Events: parameters everywhere; general event names from the defaults file.
  // Sub-event slots the loop's table does not use come back unset.
  ASSERT_EQ(r.EventList.size(), c.EventList.size());
  // One flag per event, true for sub-slots that no loop uses.
  std::vector<bool> unused(c.EventList.size());
  for (int k = 0; k < kLoopCount; ++k) {
    int sub = c.General.Params(param::LoopSubSlot + k);
    int count = c.IntervalTableList[c.General.Params(param::LoopIntervalTable + k)].Count();
    // A loop whose table has count intervals uses count - 1 of its sub-slots; the rest, up to 3,
    // are unused. Three intervals leave one unused, and six leave none.
    for (int i = count - 1; i < 3; ++i) unused[size_t(sub + i)] = true;
  }
  // Loops 0 and 2 leave one each and loop 1 none, so loop 3's delivered table must have four or
  // more intervals.
  EXPECT_EQ(std::count(unused.begin(), unused.end(), true), 2);
  for (size_t i = 0; i < c.EventList.size(); ++i) {
    EventRec want = c.EventList[i];
    // Unused slots are expected to come back with all-zero words and the undefined-event name.
    if (unused[i]) want.Words = {};
    for (int w = 1; w <= 9; ++w) EXPECT_EQ(r.EventList[i].Words[size_t(w)], want.Words[size_t(w)]) << i << "/" << w;
    if (unused[i]) {
      EXPECT_EQ(r.EventList[i].Name, Cp("Событие неопределено"));
    }
    // General event names come from the defaults file and must equal those of `c`.
    if (int(i) < c.GeneralEventCount) {
      EXPECT_EQ(r.EventList[i].Name, c.EventList[i].Name);
    }
  }
  // The main slot of loop index 1 takes its name from the loop's number and state.
  EXPECT_EQ(r.EventList[c.General.Params(param::LoopMainSlot + 1)].Name, Cp("Шлейф2: Норма"));

  // Relays: every item, by output and node.
  for (int g = 0; g < kRelayCount; ++g)
    for (int n = 0; n < kRelayNodes; ++n) EXPECT_EQ(r.RelayItems(g, n), c.RelayItems(g, n)) << g << "/" << n;

  // Reactions: steps come back; names are given by position.
  ASSERT_EQ(r.ReactionList.size(), c.ReactionList.size());
  for (size_t i = 0; i < c.ReactionList.size(); ++i) {
    EXPECT_EQ(r.ReactionList[i].Words, c.ReactionList[i].Words) << i;
  }
  // Reaction names come from their position: 1 is "Меандр 1" and 6 is "Выкл".
  EXPECT_EQ(r.ReactionList[1].Name, Cp("Меандр 1"));
  EXPECT_EQ(r.ReactionList[6].Name, Cp("Выкл"));

  // Users: the engineer first, then by number.
  std::vector<UserRec> users = c.UserRecList;
  // A stable sort after the first entry, so the added users 5, 1, 27 and 31 are expected in the
  // order 1, 5, 27, 31 among the rest.
  std::stable_sort(users.begin() + 1, users.end(), [](const UserRec& a, const UserRec& b) { return a.UserNumber() < b.UserNumber(); });
  ASSERT_EQ(r.UserRecList.size(), users.size());
  for (size_t i = 0; i < users.size(); ++i) EXPECT_EQ(r.UserRecList[i], users[i]) << i;

  // Remote commands and phone parameters.
  ASSERT_EQ(r.RemoteCommandList.size(), c.RemoteCommandList.size());
  for (size_t i = 0; i < c.RemoteCommandList.size(); ++i) {
    EXPECT_EQ(r.RemoteCommandList[i].PhoneMask(), c.RemoteCommandList[i].PhoneMask()) << i;
    EXPECT_EQ(r.RemoteCommandList[i].Name, c.RemoteCommandList[i].Name) << i;
  }
  // Only the first six phone parameters, or fewer if the list is shorter, are compared.
  for (size_t i = 0; i < std::min<size_t>(6, c.PhoneParamList.size()); ++i)
    EXPECT_EQ(r.PhoneParamList[i].PhoneMask(), c.PhoneParamList[i].PhoneMask()) << i;

  // SMS texts: the same compiled bytes (the written forms of placeholders may differ).
  auto compiled = [](const std::vector<SmsStringRec>& list, const Configuration& in) {
    std::vector<std::vector<uint8_t>> out;
    for (const SmsStringRec& s : list) out.push_back(CompileTemplate(s.Name, in));
    return out;
  };
  // Compiled bytes are compared because a placeholder can be written in more than one way.
  EXPECT_EQ(compiled(r.SmsProfileList, r), compiled(c.SmsProfileList, c));
  // "%c[254]" is stored as the letter "я" and reads back as that letter.
  std::vector<SmsStringRec> messages = c.SmsMessageList;
  // "%c[254]" becomes the letter "я", so the expected text has that letter twice.
  messages.back().Name = Cp("Тревога в зоне %(insEvZone), я я %s[1]");
  EXPECT_EQ(compiled(r.SmsMessageList, r), compiled(messages, c));
  EXPECT_EQ(r.SmsMessageList.back().Name, messages.back().Name);
  EXPECT_EQ(compiled(r.SmsSubstringList, r), compiled(c.SmsSubstringList, c));
  

  // Time events: 1 and 2 come back, larger values lose bit 7.
  ASSERT_EQ(r.TimeEventList.size(), c.TimeEventList.size());
  for (size_t i = 0; i < c.TimeEventList.size(); ++i) {
    for (int w = 1; w <= 3; ++w) EXPECT_EQ(r.TimeEventList[i].Words[size_t(w)], c.TimeEventList[i].Words[size_t(w)]);
    // Values above 127 lose bit 7: 200 & 0x7F = 72. The values 0, 1, 2 and 77 come back as they
    // were.
    EXPECT_EQ(r.TimeEventList[i].TargetEvent(), c.TimeEventList[i].TargetEvent() & 0x7F);
  }
  EXPECT_EQ(r.TimeEventList[2].TargetEvent(), 72);
}

// Entry 41 (ImageEnd) is written 0 first and gets its value last; in between the segment goes
// in 50-byte chunks, with 0 in entry 41.
TEST(ProgramReadTest, ProgrammingWritesTheSegmentIn50ByteChunksBetweenTheMarksOfEntry41) {
  Rig rig;
  Configuration c = FullConfiguration();
  rig.port.Frames.clear();
  ASSERT_EQ(ProgramDevice(rig.link, c), 0) << rig.feedback.LastText();
  std::vector<std::vector<uint8_t>> writes;
  for (const auto& f : rig.port.Frames)
    if (f[3] == kCmdWriteEeprom) writes.emplace_back(f.begin() + 4, f.end() - 2);
  // 82 writes: entry 41 set to 0, 80 chunks of 50 bytes covering 4000 bytes, then entry 41 set to
  // its value.
  ASSERT_EQ(writes.size(), 82u);
  // Entry n lies at the table address plus 2 * (n - 1), so entry 41 is 80 bytes in.
  const uint32_t imageEndAt = sim::kTableAddress + 2 * 40;
  // The first write puts two zero bytes at entry 41.
  EXPECT_EQ(writes.front(), (std::vector<uint8_t>{uint8_t(imageEndAt), uint8_t(imageEndAt >> 8), 2, 0, 0}));
  const uint16_t imageEnd = rig.device.Entry(41);
  EXPECT_GT(imageEnd, 0x0B12);
  EXPECT_EQ(writes.back(), (std::vector<uint8_t>{uint8_t(imageEndAt), uint8_t(imageEndAt >> 8), 2,
                                                 uint8_t(imageEnd), uint8_t(imageEnd >> 8)}));
  for (size_t i = 1; i + 1 < writes.size(); ++i) {
    // Chunk i starts 50 * (i - 1) bytes past the segment start, so the 80th starts 3950 bytes in.
    const uint32_t address = sim::kSegmentStart + 50 * uint32_t(i - 1);
    EXPECT_EQ(writes[i][0] | writes[i][1] << 8, address);
    EXPECT_EQ(writes[i][2], 50);
    // The chunk that covers entry 41 must still carry 0 there, so the final value comes only from
    // the last write.
    if (address <= imageEndAt && imageEndAt < address + 50) {
      EXPECT_EQ(writes[i][3 + imageEndAt - address], 0);
      EXPECT_EQ(writes[i][4 + imageEndAt - address], 0);
    }
  }
  // The maximum must exceed 86 + 5 + 28 + 96 = 215, and progress is back at 0 once the run ends.
  EXPECT_GT(rig.feedback.ProgressMax, 86 + 5 + 28 + 96);  // the blocks of the run, not the segment
  EXPECT_EQ(rig.feedback.Progress, 0);
}

// However far it got, an interrupted programming leaves a device that reading refuses, until
// a programming run completes.
TEST(ProgramReadTest, AnInterruptedProgrammingNeverReadsBackAsAConfiguration) {
  Configuration c = FullConfiguration();
  size_t firstWrite = 0, requests = 0;
  {
    Rig rig;
    rig.port.Frames.clear();
    ASSERT_EQ(ProgramDevice(rig.link, c), 0);
    // A full run first counts its requests and finds the index of its first write.
    requests = rig.port.Frames.size();
    while (rig.port.Frames[firstWrite][3] != kCmdWriteEeprom) ++firstWrite;
  }
  // The device dies at four points: after answering the first write, the second, the first write
  // and 39 more, and all requests but the last.
  for (const size_t answered : {firstWrite + 1, firstWrite + 2, firstWrite + 40, requests - 1}) {
    Rig rig;
    Configuration old = FullConfiguration();
    // A configuration that differs from `c` only in OwnNumber, so the final read shows which
    // programming took hold.
    old.OwnNumber = "1111";
    ASSERT_EQ(ProgramDevice(rig.link, old), 0);
    // FramesAnswered counts from the device's start, so the limit is set on top of what the first
    // programming used.
    rig.device.Faults.DeadAfterFrames = rig.device.FramesAnswered + int(answered);
    ASSERT_EQ(ProgramDevice(rig.link, c), 1) << answered;
    EXPECT_EQ(rig.feedback.LastText(), "Отсутствие связи с устройством");

    // With the faults cleared the link works again, yet reading still refuses.
    rig.device.Faults = {};
    Configuration r;
    SetDefaults(r, Defaults());
    EXPECT_EQ(ReadDevice(rig.link, r, Defaults()), 1) << answered;
    EXPECT_EQ(rig.feedback.LastText(), kUnfinishedProgramming) << answered;
    // Access is taken again. The completed programming must then make the device readable, with
    // the new number.
    ASSERT_TRUE(TakeAccess(rig.link, "1234"));
    ASSERT_EQ(ProgramDevice(rig.link, c), 0) << answered;
    ASSERT_EQ(ReadDevice(rig.link, r, Defaults()), 0) << answered;
    EXPECT_EQ(r.OwnNumber, c.OwnNumber);
  }
}

// Requests after the segment's last write: verifying reads the 4000 bytes back in the chunks
// reading uses; without it nothing follows the writes.
std::vector<std::pair<uint32_t, int>> ReadsAfterTheWrites(const RecordingPort& port) {
  std::vector<std::pair<uint32_t, int>> reads;
  bool written = false;
  for (const auto& f : port.Frames) {
    if (f[3] == kCmdWriteEeprom) {
      written = true;
      // Every write clears the list, so it ends holding only what followed the last write.
      reads.clear();
    } else if (written) {
      // A read gives its big-endian address from bytes 4 and 5 and its count from byte 6. Any
      // other request is recorded as (0, minus its command), so it cannot pass for a read.
      reads.push_back({f[3] == kCmdReadEeprom ? uint32_t(f[4] << 8 | f[5]) : 0u, f[3] == kCmdReadEeprom ? f[6] : -f[3]});
    }
  }
  return reads;
}

TEST(ProgramReadTest, VerifyingReadsTheSegmentBackAndNamesTheDifferingAddresses) {
  for (const bool verify : {false, true}) {
    Rig rig;
    Configuration c = FullConfiguration();
    ProgramOptions options;
    options.Verify = verify;
    rig.port.Frames.clear();
    // From the start of the writing the bar runs over the writing and, verifying, the reading
    // back without going back.
    int highest = 0, peak = 0, backwards = 0;
    // Position 0 opens a new phase, and any position below the highest of the phase counts as a
    // step back.
    rig.feedback.DuringProgress = [&](int position) {
      if (position == 0) highest = 0;  // a phase starts
      if (position < highest) ++backwards;
      highest = std::max(highest, position);
      peak = std::max(peak, position);
    };
    ASSERT_EQ(ProgramDevice(rig.link, c, options), 0) << rig.feedback.LastText();
    EXPECT_EQ(rig.feedback.LastText(), "Устройство запрограммированно");
    EXPECT_EQ(backwards, 0);
    if (verify) {
      // 8000 is the 4000 bytes written plus the 4000 read back.
      EXPECT_EQ(rig.feedback.ProgressMax, 8000);
      EXPECT_EQ(peak, 8000);
    }
    const auto reads = ReadsAfterTheWrites(rig.port);
    if (!verify) {
      EXPECT_TRUE(reads.empty());
      continue;
    }
    // 20 reads of 200 bytes from the segment start cover the 4000 bytes.
    ASSERT_EQ(reads.size(), 20u);
    for (size_t i = 0; i < reads.size(); ++i)
      EXPECT_EQ(reads[i], std::make_pair(uint32_t(sim::kSegmentStart + 200 * i), 200));
  }

  // The 40th and the 80th write (the 39th and the 79th chunk, after the write of entry 41) keep
  // their middle bytes (0x0800 + 38 * 50 + 25 and 0x0800 + 78 * 50 + 25) wrong although the
  // device says "done": only verifying notices, and
  // then nothing tells of success and the stamp is not set.
  for (const bool verify : {false, true}) {
    Rig rig;
    // Every 40th write is left wrong in the device. The first write is entry 41's, so the 40th and
    // 80th writes are chunks 39 and 79.
    rig.device.Faults.CorruptEveryWrite = 40;
    Configuration c = FullConfiguration();
    // The stamp is emptied first, so an empty stamp afterwards shows the failed run did not set
    // one.
    c.ConfigStamp = "";
    ProgramOptions options;
    options.Verify = verify;
    ASSERT_EQ(ProgramDevice(rig.link, c, options), verify ? 1 : 0);
    if (!verify) {
      EXPECT_EQ(rig.feedback.LastText(), "Устройство запрограммированно");
      continue;
    }
    // The message names the first and last differing address.
    EXPECT_EQ(rig.feedback.LastText(), "По адресам 0x0F85–0x1755 в устройстве не то, что записано.");
    EXPECT_EQ(rig.feedback.Messages.back().Caption, "Ошибка проверки записи");
    EXPECT_EQ(rig.feedback.Messages.back().Icon, MessageIcon::Error);
    EXPECT_EQ(c.ConfigStamp, "");
  }
}

TEST(ProgramReadTest, NoVoiceMessagesCountedTakesTheLengthsTheDeviceHolds) {
  Rig rig;
  // Entry 5 points at the voice message lengths; two of them are set in the device before
  // programming.
  uint8_t* lengths = rig.device.Memory().data() + rig.device.Entry(5);
  SetLe16(lengths, 700);
  SetLe16(lengths + 2 * 9, 0x1234);
  Configuration c = FullConfiguration();
  // A count of 0 makes programming take the device's lengths, and the two non-zero ones give the
  // count 2.
  c.General.Params(param::VoiceMessageCount) = 0;
  ASSERT_EQ(ProgramDevice(rig.link, c), 0) << rig.feedback.LastText();
  std::array<uint16_t, kVoiceMessages> expected{};
  expected[0] = 700;
  expected[9] = 0x1234;
  EXPECT_EQ(c.VoiceMessageLengths, expected);
  EXPECT_EQ(c.General.Params(param::VoiceMessageCount), 2);
  EXPECT_EQ(GetLe16(lengths + 2 * 9), 0x1234);  // written back as they were,
  EXPECT_EQ(rig.device.Memory()[rig.device.Entry(4) + 8], 2);  // counted in the general area
}

TEST(ProgramReadTest, RegionsGoInChunks) {
  Rig rig;
  struct Case {
    bool write;
    size_t length;
    // Writes go in chunks of at most 50 bytes and reads in chunks of at most 200: 120 = 50 + 50 +
    // 20 and 450 = 200 + 200 + 50.
    std::vector<std::pair<uint32_t, int>> chunks;
  } cases[] = {
      {true, 120, {{0x2000, 50}, {0x2000 + 50, 50}, {0x2000 + 100, 20}}},
      {false, 450, {{0x2000, 200}, {0x2000 + 200, 200}, {0x2000 + 400, 50}}},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> bytes(k.length);
    // Bytes i * 7, truncated to a byte, so a wrong offset or chunk shows in the read-back.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    DeviceProgress progress(rig.feedback);
    rig.port.Frames.clear();
    ASSERT_TRUE(k.write ? WriteRegion(rig.link, 0x2000, bytes.size(), bytes.data(), progress)
                        : ReadRegion(rig.link, bytes.data(), 0x2000, bytes.size(), progress));
    std::vector<std::pair<uint32_t, int>> chunks;
    for (const auto& f : rig.port.Frames)
      chunks.push_back(k.write ? std::pair<uint32_t, int>{uint32_t(f[4] | f[5] << 8), f[6]}
                               : std::pair<uint32_t, int>{uint32_t(f[4] << 8 | f[5]), f[6]});
    EXPECT_EQ(chunks, k.chunks);
    // Progress ends at the byte count of the region.
    EXPECT_EQ(rig.feedback.Progress, int(k.length));
  }
  // The 120 bytes the first case wrote must read back as i * 7.
  std::vector<uint8_t> back(120);
  DeviceProgress progress(rig.feedback);
  ASSERT_TRUE(ReadRegion(rig.link, back.data(), 0x2000, back.size(), progress));
  for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], uint8_t(i * 7));

  struct Refusal {
    uint32_t address;
    size_t length;
    const char* message;
  } refusals[] = {{0x2001, 10, "Адрес для записи не кратен размеру сегмента"},
                  {0xFC00, 4000, "Переполнение памяти"}};
  for (const Refusal& k : refusals) {
    rig.feedback.Messages.clear();
    std::vector<uint8_t> bytes(k.length);
    // The progress object of the read-back is reused for the refusals.
    EXPECT_FALSE(WriteRegion(rig.link, k.address, k.length, bytes.data(), progress));
    EXPECT_EQ(rig.feedback.LastText(), k.message);
  }
}

TEST(ProgramReadTest, DevicesThatAreRefusedKeepTheirMemory) {
  struct Case {
    std::array<uint8_t, 4> info;
    bool tirsa;
    std::string message;
  } cases[] = {
      {{0x40, 14, 1, 0}, false, "Данная версия конфигуратора не предназначенна для приборов данного типа .\nCвяжитесь с производителем."},
      {{0x34, 14, 1, 0}, false, "Необходимо обновить версию RUR Ovaririvoreda.\nCвяжитесь с производителем."},
      {{0x31, 11, 1, 0}, false, "Необходимо обновить версию программного обеспечения устройства."},
      {{0x31, 13, 1, 0}, true, "Программное обеспечение устройства не поддерживает Тирса."},
  };
  for (const Case& k : cases) {
    Rig rig(k.info);
    // A refused device must keep every byte.
    std::vector<uint8_t> before = rig.device.Memory();
    Configuration c = FullConfiguration();
    // Only the case expecting the Tirsa message sets ServiceFlags bit 6.
    c.General.ServiceFlags() = k.tirsa ? 0x40 : 0;
    EXPECT_EQ(ProgramDevice(rig.link, c), 1);
    EXPECT_EQ(rig.feedback.LastText(), k.message);
    EXPECT_EQ(rig.feedback.Messages.back().Caption, "Ошибка");
    EXPECT_EQ(rig.device.Memory(), before);
    // A refused run leaves the stamp empty.
    EXPECT_TRUE(c.ConfigStamp.empty());
  }
}

TEST(ProgramReadTest, LevelsTwelveAndThirteen) {
  for (uint8_t level : {12, 13}) {
    Rig rig({0x31, level, 2, 1});
    Configuration c = FullConfiguration();
    c.General.ServiceFlags() = 0x10;
    ASSERT_EQ(ProgramDevice(rig.link, c), 0) << rig.feedback.LastText();
    // The device byte that reading turns into ServiceFlags gets bit 6 set after programming.
    rig.device.Memory()[rig.device.Entry(4) + 2] |= 0x40;  // as an older configurator may leave it
    Configuration r;
    SetDefaults(r, Defaults());
    ASSERT_EQ(ReadDevice(rig.link, r, Defaults()), 0) << rig.feedback.LastText();
    EXPECT_EQ(r.General.ServiceFlags(), 0x10) << int(level);  // bit 6 cleared below 14
    size_t count = c.RemoteCommandList.size();
    // A level 12 device gives back neither the last command's mask nor the name of the command
    // before it; a level 13 device gives both back.
    EXPECT_EQ(r.RemoteCommandList[count - 1].PhoneMask(), level == 12 ? 0 : c.RemoteCommandList[count - 1].PhoneMask());
    EXPECT_EQ(r.RemoteCommandList[count - 2].Name, level == 12 ? "" : c.RemoteCommandList[count - 2].Name);
    EXPECT_EQ(r.RemoteCommandList[0].Name, "123456");
  }
}

TEST(ProgramReadTest, FailedReadsLeaveTheConfiguration) {
  struct Case {
    const char* what;
    std::function<void(sim::SimDevice&)> damage;
    std::string message;
  } cases[] = {
      {"area below entry 2",
       [](sim::SimDevice& d) {
         // Entry 18 becomes 0x0100, stored low byte first.
         d.Memory()[d.TableAddress() + 2 * 17] = 0x00;  // entry 18 low byte
         d.Memory()[d.TableAddress() + 2 * 17 + 1] = 0x01;
       },
       "адрес при операции чтения отрицательный"},
      {"read size beyond the read image",
       [](sim::SimDevice& d) { d.Memory()[d.TableAddress() + 2 * 40 + 1] = 0xF0; },
       "Ошибка таблицы адресации устройства: размер конфигурации больше 10000 байт."},
      {"image end below entry 2",
       [](sim::SimDevice& d) { d.Memory()[d.TableAddress() + 2 * 40 + 1] = 0x01; },
       "Ошибка таблицы адресации устройства: размер конфигурации больше 10000 байт."},
      {"area past the image end",
       [](sim::SimDevice& d) {
         d.Memory()[d.TableAddress() + 2 * 39] = d.Memory()[d.TableAddress() + 2 * 40];  // entry 40 := entry 41
         d.Memory()[d.TableAddress() + 2 * 39 + 1] = d.Memory()[d.TableAddress() + 2 * 40 + 1];
       },
       "Ошибка: данные конфигурации в устройстве повреждены."},
      {"no link", [](sim::SimDevice& d) { d.Faults.DeadAfterFrames = 0; }, "Отсутствие связи с устройством"},
  };
  // Each damage is applied after a good programming. The failed read must return 1 with its
  // message and leave `r`, the marker in OwnNumber included, as it was.
  for (const Case& k : cases) {
    Rig rig;
    Configuration c = FullConfiguration();
    ASSERT_EQ(ProgramDevice(rig.link, c), 0);
    k.damage(rig.device);
    Configuration r;
    SetDefaults(r, Defaults());
    // A value that no read would give, to show nothing was copied into `r`.
    r.OwnNumber = "keep me";
    Configuration before = r;
    rig.feedback.Messages.clear();
    EXPECT_EQ(ReadDevice(rig.link, r, Defaults()), 1) << k.what;
    EXPECT_EQ(rig.feedback.LastText(), k.message) << k.what;
    EXPECT_EQ(r.OwnNumber, "keep me");
    EXPECT_EQ(r.DestinationList.size(), before.DestinationList.size());
    EXPECT_EQ(r.EventList.size(), before.EventList.size());
    EXPECT_EQ(r.CurrentFileName, before.CurrentFileName);
  }
}

TEST(ProgramReadTest, DamagedSetupInformationKeepsDefaultNames) {
  Rig rig;
  Configuration c = FullConfiguration();
  ASSERT_EQ(ProgramDevice(rig.link, c), 0);
  // Entry 40 points at the time events. The setup block begins one byte past their 4 bytes each
  // and starts with 0x03 and 0xF1.
  uint16_t timeEvents = rig.device.Entry(40);
  size_t block = timeEvents + 4 * c.TimeEventList.size() + 1;  // 0x03 0xF1 length …
  ASSERT_EQ(rig.device.Memory()[block], 0x03);
  ASSERT_EQ(rig.device.Memory()[block + 1], 0xF1);
  // One byte inside the block is inverted. Reading still succeeds, but it warns and keeps the
  // default names and an empty stamp.
  rig.device.Memory()[block + 6] ^= 0xFF;
  Configuration r;
  SetDefaults(r, Defaults());
  rig.feedback.Messages.clear();
  ASSERT_EQ(ReadDevice(rig.link, r, Defaults()), 0);
  ASSERT_EQ(rig.feedback.Messages.size(), 2u);
  EXPECT_EQ(rig.feedback.Messages[0].Text, "Ошибка чтения установочной информации");
  EXPECT_EQ(rig.feedback.Messages[0].Caption, "Внимание");
  EXPECT_EQ(r.DestinationList[0].Name, Cp("Адресат1"));
  EXPECT_EQ(r.DestinationList[0].Phones[0].Name, Cp("Телефон 1"));
  EXPECT_TRUE(r.ConfigStamp.empty());
}

TEST(ProgramReadTest, SegmentRangeLargerThanTheImageIsRefused) {
  Rig rig;
  // The high byte of entry 37 becomes 0x30, a range that programming refuses before writing
  // anything.
  rig.device.Memory()[rig.device.TableAddress() + 2 * 36 + 1] = 0x30;  // entry 37 far beyond
  std::vector<uint8_t> before = rig.device.Memory();
  Configuration c = FullConfiguration();
  EXPECT_EQ(ProgramDevice(rig.link, c), 1);
  EXPECT_EQ(rig.feedback.LastText(), "Ошибка таблицы адресации устройства: область конфигурирования больше 5000 байт.");
  EXPECT_EQ(rig.device.Memory(), before);
}

TEST(ProgramReadTest, OversizedRelayGroupIsRefusedBeforeWriting) {
  Rig rig;
  std::vector<uint8_t> before = rig.device.Memory();
  Configuration c = FullConfiguration();
  // 70 items on output index 1, reported as relay 2; the limit is 61.
  c.RelayItems(1, 4).resize(70);
  EXPECT_EQ(ProgramDevice(rig.link, c), 1);
  EXPECT_EQ(rig.feedback.LastText(), "Реле 2: слишком много событий, устройство принимает не более 61 на одно реле.");
  EXPECT_EQ(rig.device.Memory(), before);
}

// Texts the device cannot number, or a configuration that does not fit its segment, are
// refused before anything is written, never dropped behind a success message.
TEST(ProgramReadTest, ConfigurationsPastTheDeviceLimitsAreRefusedBeforeWriting) {
  // 61 messages and 171 substrings are one past the counts. 170 substrings of 150 characters stay
  // within the count but do not fit the segment. A phoneless destination in second place would
  // send the later destinations' events to the wrong ones.
  struct Case {
    const char* what;
    std::function<void(Configuration&)> grow;
    const char* message;
  } cases[] = {
      {"61 messages", [](Configuration& c) { c.SmsMessageList.resize(61); },
       "Sms сообщений 61, устройство принимает не более 60."},
      {"171 substrings", [](Configuration& c) { c.SmsSubstringList.resize(171); },
       "Подстрок Sms сообщений 171, устройство принимает не более 170."},
      {"170 long substrings",
       [](Configuration& c) {
         SmsStringRec rec;
         rec.Name = std::string(150, 'x');
         c.SmsSubstringList.assign(170, rec);
       },
       "Запись за границу сегмента конфигурирования."},
      {"a destination without phones before others",
       [](Configuration& c) { c.DestinationList[1].Phones.clear(); },
       "У адресата \"Адресат2\" нет телефонов, а за ним есть другие адресаты: их события "
       "получили бы не те адресаты. Добавьте адресату телефон или удалите его."},
  };
  for (const Case& k : cases) {
    Rig rig;
    const std::vector<uint8_t> before = rig.device.Memory();
    Configuration c = FullConfiguration();
    k.grow(c);
    EXPECT_EQ(ProgramDevice(rig.link, c), 1) << k.what;
    EXPECT_EQ(rig.feedback.LastText(), k.message) << k.what;
    EXPECT_EQ(rig.device.Memory(), before) << k.what;
    EXPECT_TRUE(c.ConfigStamp.empty()) << k.what;
  }
}

// A programming run through the button's command on a fresh device, recording its requests.
struct CommandRun {
  // The run happens in the constructor, after all members are built. The ComPort lives only for
  // this call.
  explicit CommandRun(const ProgramOptions& options) {
    ComPort port(recorder, feedback, clock);
    Configuration c = FullConfiguration();
    result = ProgramDeviceCommand(port, "1234", c, options);
  }
  test::FakeClock clock;
  // The same device as the Rig's default.
  sim::SimDevice device{clock, Rig::Settings({0x31, 14, 5, 6})};
  sim::SimPort simPort{device, clock};
  RecordingPort recorder{simPort};
  test::RecordingFeedback feedback;
  // -1 until the command returns.
  int result = -1;
};

// A backup adds exactly the requests of a read ahead of programming's own, in the same access;
// without backup and verification programming sends what it always sent.
TEST(ProgramReadTest, ABackupReadsTheDeviceFirstAndAddsNothingElse) {
  // A fixed time for the programming's stamp, so runs with and without a backup can send the same
  // bytes.
  const StampTime now{2026, 12, 13, 12, 0};
  ProgramOptions plain;
  plain.Now = [now] { return now; };
  CommandRun alone(plain);
  ASSERT_EQ(alone.result, 0) << alone.feedback.LastText();

  test::FakeClock clock;
  sim::SimDevice device{clock, Rig::Settings({0x31, 14, 5, 6})};
  sim::SimPort simPort{device, clock};
  RecordingPort recorder{simPort};
  test::RecordingFeedback feedback;
  ComPort port(recorder, feedback, clock);
  Configuration read;
  // A plain read run records the access and the read: the frames a backup must add.
  ASSERT_EQ(ReadDeviceCommand(port, "1234", read, Defaults()), 0);

  test::TempDir dir;
  const DefaultsFile defaults = Defaults();
  ProgramOptions backup = plain;
  backup.BackupFolder = dir.File("Backups");
  backup.Defaults = &defaults;
  std::string written;
  backup.BackupWritten = &written;
  CommandRun withBackup(backup);
  ASSERT_EQ(withBackup.result, 0) << withBackup.feedback.LastText();
  auto expected = recorder.Frames;  // access, then the read
  // The first frame of the run without a backup is its access. The backup run shares one access,
  // so only the rest of that run follows the read.
  expected.insert(expected.end(), alone.recorder.Frames.begin() + 1, alone.recorder.Frames.end());
  EXPECT_EQ(withBackup.recorder.Frames, expected);
  EXPECT_EQ(withBackup.feedback.LastText(), "Устройство запрограммированно\nКопия устройства сохранена: " + written);
  // The backup leaves the device memory the same as programming alone does.
  EXPECT_EQ(withBackup.device.Memory(), alone.device.Memory());
  Configuration kept;
  // The written backup must open as a settings file.
  ASSERT_EQ(OpenSettingsFile(kept, defaults, written, withBackup.feedback), SettingsFileStatus::Read);

  // A backup that cannot be kept: nothing is written, and the message says why.
  backup.BackupFolder = dir.Write("plain", "x") + "/Backups";
  const CommandRun refused(backup);
  EXPECT_EQ(refused.result, 1);
  EXPECT_EQ(refused.feedback.LastText().rfind("Копия устройства не сохранена: ", 0), 0u) << refused.feedback.LastText();
  EXPECT_NE(refused.feedback.LastText().find("\nПрограммирование не начато."), std::string::npos);
  for (const auto& frame : refused.recorder.Frames) EXPECT_NE(frame[3], kCmdWriteEeprom);
}

TEST(ProgramReadTest, ButtonCommandsCloseThePortInEveryCase) {
  struct Case {
    std::string password;
    bool program;
    int result;
    std::string message;
  } cases[] = {
      {"1234", true, 0, "Устройство запрограммированно"},
      {"1234", false, 0, "Настройки считаны"},
      {"9999", true, 1, "TakeAccess: неверный пароль или ошибка доступа"},
      {"9999", false, 1, "TakeAccess: неверный пароль или ошибка доступа"},
  };
  for (const Case& k : cases) {
    test::FakeClock clock;
    sim::SimDevice device(clock, Rig::Settings({0x31, 14, 5, 6}));
    sim::SimPort simPort(device, clock);
    test::RecordingFeedback feedback;
    ComPort port(simPort, feedback, clock);
    int opened = 0, closed = 0;
    port.OnClose = [&] { ++closed; };
    Configuration c = FullConfiguration();
    // A copy, to show that a failed command leaves the stamp as it was.
    Configuration before = c;
    int result = k.program ? ProgramDeviceCommand(port, k.password, c, {}, [&] { ++opened; })
                           : ReadDeviceCommand(port, k.password, c, Defaults(), {}, [&] { ++opened; });
    EXPECT_EQ(result, k.result) << feedback.LastText();
    EXPECT_EQ(feedback.LastText(), k.message);
    // The open callback runs once per command, even with a wrong password. The port is then closed
    // at least once, and progress is back at 0.
    EXPECT_EQ(opened, 1);
    EXPECT_GE(closed, 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(feedback.Progress, 0);
    if (result != 0) {
      EXPECT_EQ(c.ConfigStamp, before.ConfigStamp);
    }
  }
  // A port that cannot be opened stops before anything else.
  test::FakeClock clock;
  sim::SimDevice device(clock);
  sim::SimPort simPort(device, clock);
  // The simulated port refuses to open, so the command returns 1 and the open callback never runs.
  simPort.NextOpenResult = PortOpenResult::CannotOpen;
  test::RecordingFeedback feedback;
  ComPort port(simPort, feedback, clock);
  Configuration c;
  int opened = 0;
  EXPECT_EQ(ProgramDeviceCommand(port, "1234", c, {}, [&] { ++opened; }), 1);
  EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace zv
