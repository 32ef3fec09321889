// zuzavizar-cli as a process against virel-sim on a pseudo-terminal: program, read, restart,
// the progress line, and the failures of the device link.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>

#include "model/code_text.h"
#include "model/interval_match.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "model/text_1251.h"
#include "support/cli_fixture.h"

namespace zv {
namespace {

using Json = nlohmann::ordered_json;
using test::ProcessResult;

constexpr const char* kPassword = "135790";
constexpr const char* kProgrammed = "Устройство запрограммированно";
constexpr const char* kRead = "Настройки считаны";
constexpr const char* kNoDifferences = "Нет различий";
constexpr const char* kDifferent = "Устройство отличается от файла";
constexpr const char* kRowsCaption = "Страница\tЭлемент\tПараметр\tВ редакторе\tВ устройстве\n";
constexpr const char* kDone = "Команда выполнена";
constexpr const char* kRefused = "Ошибка: TakeAccess: неверный пароль или ошибка доступа\n";

std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

PhoneRec Phone(const char* name, const char* dial, const char* gsm, const char* line, uint32_t formats,
               uint8_t flags) {
  PhoneRec p;
  p.Name = Cp(name);
  p.Dial = Cp(dial);
  p.GsmPrefix = Cp(gsm);
  p.LinePrefix = Cp(line);
  p.SetFormats(formats);
  p.PhoneFlags() = flags;
  return p;
}

DestinationRec Destination(const char* name, uint8_t flags, int confirm, int limit, std::vector<PhoneRec> phones) {
  DestinationRec d{.Name = Cp(name), .Phones = std::move(phones)};
  d.DestFlags() = flags;
  d.SetConfirmWait(confirm);
  d.SetDeliveryLimit(limit);
  return d;
}

RelayItemRec Item(int type, int reaction, int priority) {
  RelayItemRec r;
  r.EventType() = type;
  r.Reaction() = reaction;
  r.Priority() = priority;
  return r;
}

// Loop k uses table kLoopTables[k]; 7 is a table of this configuration that the reading side
// does not know, used by two loops, and placed in the device before table 6.
constexpr int kLoopTables[kLoopCount] = {3, 7, 7, 6};
constexpr uint8_t kLoopFlags[kLoopCount] = {0x05 | 0x08, 0x04 | 0xC0, 0x18 | 0x20, 0x04};  // fire, guard, control, guard
constexpr LoopKind kLoopKinds[kLoopCount] = {LoopKind::Fire, LoopKind::Guard, LoopKind::Control, LoopKind::Guard};

// A configuration that puts something into every area of the device.
Configuration DeviceConfiguration() {
  Configuration c;
  const char* binary = std::getenv("ZV_BINARY_DIR");
  SetDefaults(c, DefaultsFile(std::string(binary ? binary : ".") + "/ZavIved.ini"));
  std::minstd_rand random(2026);  // the same values in every run

  GeneralSettings& g = c.General;
  using Field = uint8_t& (GeneralSettings::*)();
  const std::pair<Field, uint8_t> general[] = {
      {&GeneralSettings::Test1Period, 0x81},     {&GeneralSettings::Test2Period, 12},
      {&GeneralSettings::LineCheckPeriod, 0x85}, {&GeneralSettings::PriorityDialTime, 17},
      {&GeneralSettings::LineDialDelay, 9},      {&GeneralSettings::LineFlags, 0xC6},
      {&GeneralSettings::ServiceFlags, 0x7A},  // bit 5 goes with bit 4: reading clears it
  };
  for (const auto& [field, value] : general) (g.*field)() = value;
  g.SetOperatorProfile(2);
  c.PinCode = "4321";
  c.DeviceAddress = "4071";
  c.IndicationFlags = 0x9C;
  c.RelayOptions[0] = 12;
  c.RelayOptions[1] = 3;
  c.RemoteCtrlModes = {128, 3, 130, 0, 5, 255, 17, 128};
  c.LoopOptions = {93, 193, 255, 0, 1, 2, 3, 4};
  for (int i = 0; i < 16; ++i) g.Params(param::VoiceRepeatTable + i) = uint8_t(random());
  c.VoiceMessageLengths[0] = 300;
  c.VoiceMessageLengths[4] = 1;
  c.VoiceMessageLengths[15] = 0xABCD;
  g.Params(param::VoiceMessageCount) = 9;  // reading counts the lengths

  c.WorkPhones = {"+79161234567", "12?4", "8p495t1234", "", "*100#", "1234567890123456", "#21*", "0"};
  c.OwnNumber = "+79001112233";
  c.SmsCenterNumber = "+79168999100";
  c.BalanceOutNumber = "*102#";
  c.BalanceInNumber = "Balance:123 RUB";  // 15 characters: kept as text
  c.UssdForwardNumber = "89031234567";

  c.DestinationList = {
      Destination("Пульт охраны", 0xC8, 15, 8,
                  {Phone("Основной", "8495123456", "8п", "9", 0x31, 0xF2),
                   Phone("Телефон 2", "p12t34", "", "0p", 0x12, 0x40),
                   Phone("Резерв", "12?", "+7", "", 0x94, 0x0F)}),
      Destination("Адресат2", 0x88, 30, 1,
                  {Phone("Телефон 1", "112", "", "", 0x20, 0xF0), Phone("Дежурный", "*#0123", "#", "*", 0x03, 0x31)}),
      Destination("Без телефонов", 0x01, 5, 3, {}),
  };

  IntervalTableRec table;
  ParseCodeText(table, "3, 0,200, 200,300, 500,523");  // Count, then Low and Width of each interval
  table.Kind() = 1;
  EXPECT_EQ(MatchIntervalTable(c, table, -1), 7);
  IntervalTextRec& text = c.IntervalTextList[7];
  text.Flags = 0x13;
  text.Description = Cp("Три зоны");
  text.Names[0] = {Cp("Норма входа"), Cp("Норма"), Cp("Норма пож.")};
  text.Names[1] = {Cp("Сработка"), Cp("Тревога зоны"), Cp("Интервал 1")};
  text.Names[2][1] = Cp("Обрыв");
  text.Codes[1][1] = "64, 130,00,000, 16,16, 0,0, 0";
  for (int k = 0; k < kLoopCount; ++k) {
    g.Params(param::LoopFlags + k) = kLoopFlags[k];
    g.Params(param::LoopIntervalTable + k) = uint8_t(kLoopTables[k]);
    for (int first : {param::LoopReactionTime, param::LoopArmDelay, param::LoopDisarmDelay})
      g.Params(first + k) = uint8_t(random());
  }
  g.Params(param::LoopGroups + 0) = 0x0C;
  g.Params(param::LoopGroups + 3) = 0x05;
  // Flags, Code, Section, Zone, SmsNew, SmsRestore, VoiceRestore, VoiceNew, DestMask: each
  // within what the device keeps.
  constexpr uint32_t kEventRanges[] = {256, 1000, 256, 4096, 24, 24, 16, 16, 256};
  for (EventRec& e : c.EventList)
    for (size_t w = 0; w < std::size(kEventRanges); ++w) e.Words[EventRec::kFlags + w] = int32_t(random() % kEventRanges[w]);

  // Relay, node (4 is "Общие"), event type, reaction, priority.
  const int relayItems[][5] = {{0, 0, 0, 0x81, 1},  {0, 0, 2, 0x42, 9}, {0, 0, 25, 3, 5}, {0, 4, 40, 0, 1},
                               {0, 4, 43, 3, 4},    {0, 4, 45, 5, 6},   {0, 4, 30, 0xC6, 8}, {1, 3, 1, 3, 3},
                               {1, 3, 29, 4, 4},    {2, 4, 41, 1, 1},   {2, 4, 42, 2, 2},  {2, 4, 44, 4, 4}};
  for (const auto& i : relayItems) c.RelayItems(i[0], i[1]).push_back(Item(i[2], i[3], i[4]));
  for (int r = 0; r < kRelayCount; ++r) g.Params(param::RelayContact + r) = r != 1;
  ReactionRec blink;
  blink.Name = Cp("Мигание");
  ParseCodeText(blink, "3, 133, 5, 153");  // StepCount, then the steps
  c.ReactionList.push_back(blink);

  // The engineer, then users out of the order of their numbers.
  c.UserRecList[0].Name = "123456";
  const std::pair<const char*, const char*> users[] = {
      {"5, 15, 1, 1,2,3,4,5,254", "98765"}, {"1, 8, 0", "1"}, {"27, 32, 1, 17,0,0,0,0,153", ""}};
  for (const auto& [code, password] : users) {
    UserRec u;
    ParseCodeText(u, code);  // UserNumber, UserFlags, KeyPresent, the key's bytes
    u.Name = password;
    c.UserRecList.push_back(u);
  }

  for (RemoteCtrlRec& command : c.RemoteCommandList) {
    command.PhoneMask() = int32_t(random() % 256);
    command.Name = random() % 2 ? std::to_string(random() % 1000000) : "";
  }
  for (RemoteCtrlRec& control : c.PhoneParamList) control.PhoneMask() = int32_t(random() % 256);

  SmsStringRec sms;
  sms.Name = Cp("Тревога в зоне %(INSEVZONE), я %c[254] %s[1]");
  c.SmsMessageList.push_back(sms);
  sms.Name = Cp("Норма ") + "%(insEvNum)";
  c.SmsSubstringList.push_back(sms);

  // Day, Hour, Minute, TargetEvent.
  for (const char* code : {"0, 23, 59, 1", "7, 22, 48, 2", "14, 21, 37, 200", "21, 20, 26, 77"}) {
    TimeEventRec t;
    ParseCodeText(t, code);
    c.TimeEventList.push_back(t);
  }
  return c;
}

// `show` (texts in UTF-8) of the configuration above as reading the device gives it back:
// every change that reading (or the device format) defines, and nothing else.
Json AsReadBack(Json j, const std::string& stamp) {
  j["GeneralSettings"]["ServiceFlags"] = 0x5A;
  j["GeneralSettings"]["OperatorProfile"] = 0;
  j["GeneralSettings"]["Params"][param::VoiceMessageCount] = 3;  // the lengths that are not 0
  j["ConfigStamp"] = stamp;                                      // the time of programming
  j["DeviceSoftwareVersion"] = {5, 6};                           // virel-sim's version

  j["WorkPhones"][1] = "???";  // "?" anywhere is any number
  // Destinations come back only with phones, numbered by position; the alphabet writes the
  // Cyrillic "п" as "p".
  j["DestinationList"].erase(2);
  for (size_t d = 0; d < 2; ++d) {
    Json& destination = j["DestinationList"][d];
    destination["AutoNo"] = d + 1;
    for (size_t p = 0; p < destination["Phones"].size(); ++p) destination["Phones"][p]["AutoNo"] = p + 1;
  }
  j["DestinationList"][0]["Phones"][0]["GsmPrefix"] = "8p";
  j["DestinationList"][0]["Phones"][2]["Dial"] = "???";

  // Of a table the reading side did not know, the names come back and the low three flag
  // bits; the rest is as a new table gets it.
  Json& text = j["IntervalTextList"][7];
  text["Flags"] = 0x53;
  text["Codes"][1][1] = "0, 000,00,000, 16,16, 0,0, 0";

  // Loop events are named after their loop and interval; sub-event slots the loop's table
  // does not use are cleared.
  for (int k = 0; k < kLoopCount; ++k) {
    const std::string loop = "Шлейф" + std::to_string(k + 1) + ": ";
    const int main = j["GeneralSettings"]["Params"][param::LoopMainSlot + k];
    const int sub = j["GeneralSettings"]["Params"][param::LoopSubSlot + k];
    const int count = j["IntervalTableList"][kLoopTables[k]]["Count"];
    const Json& names = j["IntervalTextList"][kLoopTables[k]]["Names"];
    j["EventList"][main]["Name"] = loop + "Норма";
    for (int i = 0; i < 3; ++i) {
      Json& event = j["EventList"][sub + i];
      if (i < count - 1) {
        event["Name"] = loop + names[i + 1][int(kLoopKinds[k])].get<std::string>();
        continue;
      }
      event["Name"] = "Событие неопределено";
      for (const char* word : {"Flags", "Code", "Section", "Zone", "SmsNew", "SmsRestore", "VoiceRestore",
                               "VoiceNew", "DestMask"})
        event[word] = 0;
    }
  }
  j["ReactionList"][6]["Name"] = "Выкл";  // reactions are named by position
  j["ReactionList"][7]["Name"] = "Тип 7";
  // Users come back in the order of their numbers, the engineer first.
  Json& users = j["UserRecList"];
  users = {users[0], users[2], users[1], users[3]};
  // SMS texts come back with the written forms of their placeholders; the letter "я" and the
  // code 254 are one byte.
  for (auto [index, form] : {std::pair{0, "%(prfhsrl)"}, {1, "%(prfuser)"}, {2, "%(prfdest)"}, {3, "%(prfcommn)"},
                             {6, "<%(insNumm),%(insNumc)>"}})
    j["SmsProfileList"][index]["Name"] = form;
  j["SmsProfileList"][8]["Name"] = "Состояние: %(prfhsrl)";
  j["SmsMessageList"].back()["Name"] = "Тревога в зоне %(insEvZone), я я %s[1]";
  j["TimeEventList"][2]["TargetEvent"] = 200 & 0x7F;  // the device keeps seven bits
  return j;
}

class CliDevice : public test::CliFixture {
 protected:
  void SetUp() override {
    CliFixture::SetUp();
    const std::string simProgram = test::BuiltProgram("virel-sim");
    if (IsSkipped() || simProgram.empty())
      GTEST_SKIP() << "zuzavizar-cli and virel-sim are not both built in $ZV_BINARY_DIR; build them first";
    link = dir.File("com");
    sim.emplace(simProgram, SimArgs());
    ASSERT_TRUE(sim->Started());
    ASSERT_TRUE(test::WaitForPath(link)) << "virel-sim made no link at " << link;
  }
  void TearDown() override {
    if (sim) {
      EXPECT_EQ(sim->Stop(), 0);
    }
  }

  virtual std::vector<std::string> SimArgs() const { return {"--link", link, "--password", kPassword}; }

  // Programs the configuration with every area filled and reads it back; `speed` adds to both
  // commands (the port's speed).
  void ProgramThenRead(const std::vector<std::string>& speed = {});

  std::string link;
  std::optional<test::BackgroundProcess> sim;
};

// The slowest speeds of the list against a transmitter paced at that speed: a request of 59
// bytes takes longer on the wire than the answer's time-out, which must therefore start only
// once the request has left the line.
class CliDeviceSlowLine : public CliDevice, public testing::WithParamInterface<int> {
 protected:
  std::vector<std::string> SimArgs() const override {
    std::vector<std::string> args = CliDevice::SimArgs();
    args.insert(args.end(), {"--baud", std::to_string(GetParam())});
    return args;
  }
};

void CliDevice::ProgramThenRead(const std::vector<std::string>& speed) {
  const std::string original = Save(DeviceConfiguration(), "original.dat");
  const std::string originalBytes = test::TempDir::Read(original);
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), speed.begin(), speed.end());
    return args;
  };
  ProcessResult r = Cli(with({"program", original, "--port", link}), {{"ZV_PASSWORD", kPassword}});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, std::string(kProgrammed) + "\n");
  EXPECT_TRUE(r.Out.empty());
  EXPECT_EQ(test::TempDir::Read(original), originalBytes);  // the file is not changed
  // Through the COM name rule this time, with the password on the command line.
  r = Cli(with({"read", "--port", "com3", "--password", kPassword, "-o", dir.File("read.dat")}),
          {{"ZV_COM3", link}});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, std::string(kRead) + "\n");

  const Json before = Show(original), after = Show(dir.File("read.dat"));
  const std::string stamp = after.value("ConfigStamp", "");
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)"))) << stamp;
  const Json expected = AsReadBack(before, stamp);
  EXPECT_TRUE(after == expected) << "read back differs where reading defines nothing:\n"
                                 << Json::diff(expected, after).dump(1);

  // The same without a device, but for the time of programming, which is its own.
  r = Cli({"normalize", original, dir.File("normalized.dat")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  Json normalized = Show(dir.File("normalized.dat"));
  EXPECT_TRUE(std::regex_match(normalized.value("ConfigStamp", ""), std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)")));
  normalized["ConfigStamp"] = stamp;
  EXPECT_TRUE(normalized == after) << "normalizing differs from programming and reading:\n"
                                   << Json::diff(after, normalized).dump(1);
}

TEST_F(CliDevice, ProgramThenReadGivesTheSameConfiguration) { ProgramThenRead(); }

TEST_P(CliDeviceSlowLine, ProgramThenReadGivesTheSameConfiguration) {
  ProgramThenRead({"--baud", std::to_string(GetParam())});
}

INSTANTIATE_TEST_SUITE_P(Speeds, CliDeviceSlowLine, testing::Values(2400, 4800));

TEST_F(CliDevice, ProgramVerifiedSucceeds) {
  const std::string file = Save(DeviceConfiguration(), "a.dat");
  const ProcessResult r = Cli({"program", file, "--port", link, "--verify"}, {{"ZV_PASSWORD", kPassword}});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, std::string(kProgrammed) + "\n");
  EXPECT_TRUE(r.Out.empty());
}

// The device answers "done" to every write but keeps one byte of the last write of each
// programming (the 82nd, which gives entry 41 its value) wrong.
class CliDeviceCorruptingWrites : public CliDevice {
 protected:
  std::vector<std::string> SimArgs() const override {
    std::vector<std::string> args = CliDevice::SimArgs();
    args.insert(args.end(), {"--corrupt-every-write", "82"});
    return args;
  }
};

TEST_F(CliDeviceCorruptingWrites, OnlyVerifyingNoticesAWrongByte) {
  const std::string file = Save(DeviceConfiguration(), "a.dat");
  ProcessResult r = Cli({"program", file, "--port", link}, {{"ZV_PASSWORD", kPassword}});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;  // the device acknowledged every chunk
  EXPECT_EQ(r.Err, std::string(kProgrammed) + "\n");
  r = Cli({"program", file, "--port", link, "--verify"}, {{"ZV_PASSWORD", kPassword}});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err, "Ошибка проверки записи: По адресам 0x0851–0x0851 в устройстве не то, что записано.\n");
  EXPECT_TRUE(r.Out.empty());
}

TEST_F(CliDevice, CompareListsWhatTheDeviceHoldsDifferently) {
  Configuration c = DeviceConfiguration();
  const std::string programmed = Save(c, "programmed.dat");
  const test::EnvChanges password = {{"ZV_PASSWORD", kPassword}};
  ASSERT_EQ(Cli({"program", programmed, "--port", link}, password).ExitCode, 0);

  // The read is a step of the comparison: standard error tells the comparison's outcome.
  ProcessResult r = Cli({"compare", programmed, "--port", link}, password);
  EXPECT_EQ(r.ExitCode, 0) << r.Out << r.Err;
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, std::string(kNoDifferences) + "\n");
  r = Cli({"compare", programmed, "--port", link, "--tsv"}, password);
  EXPECT_EQ(r.ExitCode, 0) << r.Out << r.Err;
  EXPECT_EQ(r.Out, kRowsCaption);

  c.OwnNumber = "+79001112299";
  c.DestinationList[0].Phones[1].Dial = "555";
  const std::string changed = Save(c, "changed.dat");
  r = Cli({"compare", changed, "--port", link}, password);
  EXPECT_EQ(r.ExitCode, 1) << r.Err;
  EXPECT_EQ(r.Out,
            "/OwnNumber: \"+79001112299\" -> \"+79001112233\"\n"
            "/DestinationList/0/Phones/1/Dial: \"555\" -> \"p12t34\"\n");
  EXPECT_EQ(r.Err, std::string(kDifferent) + "\n");
  // The same two differences as the window lists them.
  r = Cli({"compare", changed, "--port", link, "--tsv"}, password);
  EXPECT_EQ(r.ExitCode, 1) << r.Err;
  EXPECT_EQ(r.Out, std::string(kRowsCaption) +
                       "Общие\t\tСобственный номер\t+79001112299\t+79001112233\n"
                       "Адресаты\t" + Cp1251ToUtf8(c.DestinationList[0].Name) + " / " +
                       Cp1251ToUtf8(c.DestinationList[0].Phones[1].Name) + "\tНомер телефона\t555\tp12t34\n");

  // Wrong usage, then a file that cannot be opened: never "equal".
  EXPECT_EQ(Cli({"compare", "--port", link}, password).ExitCode, 2);
  EXPECT_EQ(Cli({"compare", programmed}, password).ExitCode, 2);
  r = Cli({"compare", dir.File("missing.dat"), "--port", link}, password);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Out, "");
}

// The line falls silent after the first few answers of a read.
class CliDeviceDroppingTheLine : public CliDevice {
 protected:
  std::vector<std::string> SimArgs() const override {
    std::vector<std::string> args = CliDevice::SimArgs();
    args.insert(args.end(), {"--dead-after", "6"});
    return args;
  }
};

TEST_F(CliDeviceDroppingTheLine, CompareFailsWhenTheReadFails) {
  const std::string file = Save(DeviceConfiguration(), "a.dat");
  const ProcessResult r = Cli({"compare", file, "--port", link}, {{"ZV_PASSWORD", kPassword}});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find("Отсутствие связи с устройством"), std::string::npos) << r.Err;
}

// --backup keeps what the device held before the run, byte for byte what "read" gives.
TEST_F(CliDevice, ProgramWithABackupKeepsTheDeviceBeforeTheRun) {
  const test::EnvChanges password = {{"ZV_PASSWORD", kPassword}};
  ASSERT_EQ(Cli({"read", "--port", link, "-o", dir.File("before.dat")}, password).ExitCode, 0);
  const std::string file = Save(DeviceConfiguration(), "a.dat");
  const std::string backups = dir.File("Backups");
  const ProcessResult r = Cli({"program", file, "--port", link, "--backup", backups}, password);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(backups)) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_\d{4}\.dat)")))
      << kept[0];
  EXPECT_EQ(r.Err, std::string(kProgrammed) + "\nКопия устройства сохранена: " + kept[0].string() + "\n");
  EXPECT_EQ(test::TempDir::Read(kept[0].string()), test::TempDir::Read(dir.File("before.dat")));
}

TEST_F(CliDevice, RestartAndAWrongPassword) {
  ProcessResult r = Cli({"restart", "--port", link}, {{"ZV_PASSWORD", kPassword}});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, std::string(kDone) + "\n");
  EXPECT_TRUE(r.Out.empty());

  // The device refuses access; its message says so, and the password is never shown.
  const std::string file = Save(DeviceConfiguration(), "a.dat");
  const std::string out = dir.File("out.dat");
  const std::vector<std::vector<std::string>> runs = {
      {"restart", "--port", link, "--password", "111111"},
      {"program", file, "--port", link, "--password", "111111"},
      {"read", "--port", link, "--password", "111111", "-o", out},
      {"restart", "--port", link},  // no password at all
  };
  for (const auto& args : runs) {
    r = Cli(args);
    EXPECT_EQ(r.ExitCode, 1) << args[0];
    EXPECT_EQ(r.Err, kRefused) << args[0];
    EXPECT_TRUE(r.Out.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(out)) << "a failed read writes nothing";
  // Access taken again after the refusals.
  r = Cli({"restart", "--port", link, "--password", kPassword});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
}

TEST_F(CliDevice, AMissingPortIsReportedBeforeAnyTraffic) {
  const std::string nowhere = dir.File("no-such-port");
  const std::string file = Save(DeviceConfiguration(), "a.dat");
  struct Case {
    std::vector<std::string> args;
    test::EnvChanges env;
    std::string name;  // as the message names the port
  } cases[] = {
      {{"restart", "--port", nowhere}, {}, nowhere},
      {{"program", file, "--port", nowhere}, {}, nowhere},
      {{"read", "--port", "COM5", "-o", dir.File("out.dat")}, {{"ZV_COM5", nowhere}}, "COM5"},
      {{"restart", "--port", "com5"}, {{"ZV_COM5", nowhere}}, "COM5"},
  };
  for (Case& k : cases) {
    k.env["ZV_PASSWORD"] = kPassword;
    const ProcessResult r = Cli(k.args, k.env);
    EXPECT_EQ(r.ExitCode, 1) << k.args[0];
    EXPECT_EQ(r.Err.rfind("Ошибка: Не удаётся обнаружить " + k.name +
                              "\nВозможно ресурс используется другой программой.\n\n" + nowhere +
                              ": такого устройства нет.",
                          0),
              0u)
        << r.Err;
    // Reported once, at the open: no attempt to reach a device that is not there.
    EXPECT_EQ(r.Err.find("Ошибка", 1), std::string::npos) << r.Err;
    EXPECT_TRUE(r.Out.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat")));
}

TEST_F(CliDevice, ATerminalShowsTheProgress) {
  const std::string file = Save(DeviceConfiguration(), "a.dat");
  const std::string out = dir.File("out.dat");
  const std::pair<ProcessResult, std::string> runs[] = {
      {Cli({"program", file, "--port", link, "--password", kPassword}, {}, true), kProgrammed},
      {Cli({"read", "--port", link, "--password", kPassword, "-o", out}, {}, true), kRead},
  };
  for (const auto& [r, message] : runs) {
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // The bar is redrawn in place, reaches 100 % and is wiped before the message; the terminal
    // ends lines with CR LF.
    EXPECT_EQ(r.Err.rfind("\r[", 0), 0u) << r.Err;
    const std::string fullBar = "\r[" + std::string(40, '#') + "] 100%";
    const size_t full = r.Err.rfind(fullBar);
    ASSERT_NE(full, std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("%\r["), std::string::npos) << "only one step shown: " << r.Err;
    EXPECT_EQ(r.Err.substr(full + fullBar.size()), "\r\033[K" + message + "\r\n");
  }
  // Without a terminal only the message: no bar, no control characters.
  const ProcessResult plain = Cli({"program", file, "--port", link, "--password", kPassword});
  EXPECT_EQ(plain.ExitCode, 0);
  EXPECT_EQ(plain.Err, std::string(kProgrammed) + "\n");
  // Restart has no progress, on a terminal neither.
  const ProcessResult restart = Cli({"restart", "--port", link, "--password", kPassword}, {}, true);
  EXPECT_EQ(restart.Err, std::string(kDone) + "\r\n");
}

}  // namespace
}  // namespace zv
