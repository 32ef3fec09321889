// zuzavizar-cli as a process, on settings files: show, diff, upgrade, sms, the defaults file,
// help and every kind of wrong input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "model/sms_template.h"
#include "model/text_1251.h"
#include "support/cli_fixture.h"

namespace zv {
namespace {

using Json = nlohmann::ordered_json;
using test::ProcessResult;

constexpr size_t kUnnamedEventWord = 12;  // a word without a name of its own

// Converts a UTF-8 literal to Windows-1251, the encoding the model keeps its texts in; Show turns
// them back into UTF-8, so the tests write Cyrillic once in source and compare it on both sides.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// Finds the defaults file next to the built binaries via ZV_BINARY_DIR, or in the current
// directory when the variable is unset.
DefaultsFile BuiltDefaults() {
  const char* dir = std::getenv("ZV_BINARY_DIR");
  return DefaultsFile(std::string(dir ? dir : ".") + "/ZavIved.ini");
}

// A configuration filled from the defaults file through SetDefaults, used as the baseline that
// several tests save, show or compare against.
Configuration DefaultConfiguration() {
  Configuration c;
  SetDefaults(c, BuiltDefaults());
  return c;
}

// A configuration with Cyrillic texts, a destination with phones and an unnamed word set.
Configuration SampleConfiguration() {
  // Starts from the defaults, so every field not set below keeps its default value and must show
  // up unchanged in the tests that read it back.
  Configuration c = DefaultConfiguration();
  c.OwnNumber = "+79001112233";
  DestinationRec d;
  d.Name = Cp("Пульт охраны");
  d.SetAutoNo(0);
  d.SetDeliveryLimit(8);
  d.SetConfirmWait(15);
  // Arbitrary bit pattern; ShowGivesEveryValueUnderTheModelsNames expects these exact numbers back
  // from the file.
  d.DestFlags() = 0xC8;
  PhoneRec p;
  p.Name = Cp("Основной");
  p.Dial = "84951234567";
  p.SetFormats(0x31);
  p.PhoneFlags() = 0xF2;
  d.Phones.push_back(p);
  c.DestinationList.push_back(d);
  // Sets a word that has no name, so Show must list it under its index; see the {"12": 77}
  // expectation further down.
  c.EventList[0].Words[kUnnamedEventWord] = 77;
  // The "№" sign checks a non-letter character through the Windows-1251 round trip as well.
  c.SmsSubstringList[0].Name = Cp("Склад №2");
  return c;
}

// Runs the tool as a separate process; Bytes encodes in-process with the same encoder, so a test
// can cut or patch the raw file before handing it to the tool.
class CliFiles : public test::CliFixture {
 protected:
  std::string Bytes(const Configuration& c) {
    std::string bytes, error;
    // EXPECT rather than ASSERT because the helper returns a value; on failure the test goes on
    // with whatever bytes the encoder left.
    EXPECT_TRUE(EncodeSettingsFile(c, bytes, error)) << error;
    return bytes;
  }
};

TEST_F(CliFiles, HelpForTheToolAndEachCommand) {
  const ProcessResult help = Cli({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  const char* commands[] = {"show", "diff", "upgrade", "program", "read", "restart", "sms", "ini-crc"};
  for (const char* name : commands) {
    // The top-level help must list each command indented by two spaces and followed by a space, so
    // a name only found inside other text does not count.
    EXPECT_NE(help.Out.find(std::string("  ") + name + " "), std::string::npos) << name;
    const ProcessResult one = Cli({name, "--help"});
    EXPECT_EQ(one.ExitCode, 0) << name;
    // rfind at position 0 is a starts-with check: each command's help must begin with its own
    // usage line.
    EXPECT_EQ(one.Out.rfind(std::string("usage: zuzavizar-cli ") + name + " ", 0), 0u) << one.Out;
    EXPECT_NE(one.Out.find("exit code"), std::string::npos) << name;
  }
  EXPECT_NE(Cli({"program", "--help"}).Out.find("ZV_PASSWORD"), std::string::npos);
  // With no arguments the tool prints its general usage to stderr and exits 2, the same code as
  // the other usage errors below.
  const ProcessResult none = Cli({});
  EXPECT_EQ(none.ExitCode, 2);
  EXPECT_NE(none.Err.find("usage: zuzavizar-cli COMMAND"), std::string::npos);
}

TEST_F(CliFiles, WrongArgumentsAreUsageErrors) {
  const std::string file = Save(DefaultConfiguration(), "a.dat");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"show"}, "usage: zuzavizar-cli show"},
      {{"show", file, file}, "usage: zuzavizar-cli show"},
      {{"show", "--colour", file}, "unknown option '--colour'"},
      {{"show", file, "--defaults"}, "option '--defaults' needs a value"},
      {{"diff", file}, "usage: zuzavizar-cli diff"},
      {{"upgrade", file}, "usage: zuzavizar-cli upgrade"},
      {{"program", file}, "--port is needed"},
      {{"program", file, "--port", "COM9"}, "--port takes COM1 … COM8 or a device path, not 'COM9'"},
      {{"program", file, "--port", "COM1", "--baud", "1234"}, "--baud takes one of"},
      {{"program", file, "--port", "COM1", "--port", "COM2"}, "option '--port' given twice"},
      {{"read", "--port", "COM1"}, "-o OUT.dat is needed"},
      {{"read", "--port", "COM1", "-o", "x.dat", "extra"}, "usage: zuzavizar-cli read"},
      {{"restart"}, "--port is needed"},
      {{"sms", "frobnicate", "x"}, "'frobnicate' is neither compile nor expand"},
      {{"sms", "compile", "--restore", "x"}, "--restore belongs to expand"},
      {{"sms", "compile"}, "usage: zuzavizar-cli sms"},
      {{"ini-crc"}, "usage: zuzavizar-cli ini-crc"},
  };
  // Every case must exit 2 with its message on stderr and print nothing on stdout, so a script can
  // tell a usage error from a failed operation (exit 1).
  for (const Case& k : cases) {
    const ProcessResult r = Cli(k.args);
    EXPECT_EQ(r.ExitCode, 2) << k.args[0] << " " << r.Err;
    EXPECT_NE(r.Err.find(k.says), std::string::npos) << r.Err;
    EXPECT_TRUE(r.Out.empty()) << r.Out;
  }
}

TEST_F(CliFiles, APasswordThatIsNotSixDigitsIsRefusedWithoutShowingIt) {
  const std::string file = Save(DefaultConfiguration(), "a.dat");
  // "12ab56" fails on the letters and "1234567" on its length, so both rules are checked from the
  // command line and from ZV_PASSWORD.
  for (const std::string password : {"12ab56", "1234567"}) {
    ProcessResult r = Cli({"program", file, "--port", "COM1", "--password", password});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("--password: the engineer password must be at most 6 digits"), std::string::npos) << r.Err;
    // The error names where the password came from but must never echo the value itself.
    EXPECT_EQ(r.Err.find(password), std::string::npos) << r.Err;
    r = Cli({"restart", "--port", "COM1"}, {{"ZV_PASSWORD", password}});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("ZV_PASSWORD: the engineer password must be at most 6 digits"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find(password), std::string::npos) << r.Err;
  }
}

TEST_F(CliFiles, ShowGivesEveryValueUnderTheModelsNames) {
  const Configuration c = SampleConfiguration();
  const Json j = Show(Save(c, "sample.dat"));
  const char* keys[] = {"GeneralSettings", "OwnNumber", "SmsCenterNumber", "BalanceOutNumber",
                        "BalanceInNumber", "WorkPhones", "UssdForwardNumber", "PinCode",
                        "AccessPassword", "DeviceAddress", "ConfigStamp", "DestinationList",
                        "IntervalTableList", "IntervalTextList", "RelayItemLists", "ReactionList",
                        "EventList", "SmsProfileList", "SmsSubstringList", "SmsMessageList",
                        "UserRecList", "RemoteCommandList", "PhoneParamList", "TimeEventList",
                        "RemoteCtrlModes", "LoopOptions", "RelayOptions", "IndicationFlags",
                        "VoiceMessageLengths", "DeviceSoftwareVersion"};
  std::vector<std::string> order;
  // ordered_json keeps insertion order, so items() yields the keys in the order the tool printed
  // them; the whole sequence must match the list exactly.
  for (const auto& [key, value] : j.items()) order.push_back(key);
  EXPECT_EQ(order, std::vector<std::string>(std::begin(keys), std::end(keys)));

  const Json& g = j["GeneralSettings"];
  ASSERT_EQ(g["Params"].size(), size_t(kParamCount));
  EXPECT_EQ(g["Params"][0], 1);  // set whenever the destinations are rebuilt on opening
  // Values taken over from the defaults file, not set by SampleConfiguration.
  EXPECT_EQ(g["Params"][16], 160);
  EXPECT_EQ(g["LineCheckPeriod"], 30);
  EXPECT_EQ(g["ServiceFlags"], 0x40);
  EXPECT_EQ(j["OwnNumber"], "+79001112233");
  EXPECT_EQ(j["DeviceAddress"], "0000");

  const Json& d = j["DestinationList"][0];
  EXPECT_EQ(d["Name"], "Пульт охраны");
  EXPECT_EQ(d["DeliveryLimit"], 8);
  EXPECT_EQ(d["ConfirmWait"], 15);
  EXPECT_EQ(d["DestFlags"], 0xC8);
  EXPECT_EQ(d["Phones"][0]["Name"], "Основной");
  EXPECT_EQ(d["Phones"][0]["Dial"], "84951234567");
  EXPECT_EQ(d["Phones"][0]["Formats"], 0x31);
  EXPECT_EQ(d["Phones"][0]["PhoneFlags"], 0xF2);

  ASSERT_EQ(j["EventList"].size(), c.EventList.size());
  const Json& e = j["EventList"][0];
  // Names and codes are compared against the model rather than literals, so this holds whatever
  // the defaults file names event 0.
  EXPECT_EQ(e["Name"], Cp1251ToUtf8(c.EventList[0].Name));
  EXPECT_EQ(e["Code"], c.EventList[0].Code());
  EXPECT_EQ(e["Words"], Json({{"12", 77}}));
  // Show writes Words only where one is set: event 0 has the word set above, and event 1 of a
  // default configuration carries no Words key at all.
  EXPECT_FALSE(j["EventList"][1].contains("Words"));
  EXPECT_EQ(j["SmsSubstringList"][0]["Name"], "Склад №2");
  EXPECT_EQ(j["RelayItemLists"].size(), 15u);
  EXPECT_EQ(j["IntervalTableList"][0]["Intervals"], Json::parse(R"([{"Low":0,"Width":65535}])"));
  EXPECT_EQ(j["IntervalTextList"][0]["Description"], "Шлейф отключен");
  EXPECT_EQ(j["UserRecList"][0]["UserNumber"], 32);
  EXPECT_EQ(j["UserRecList"][0]["KeyBytes"].size(), 6u);
  EXPECT_EQ(j["RemoteCtrlModes"], Json::parse("[128,128,128,128,128,128,128,128]"));
  EXPECT_EQ(j["VoiceMessageLengths"].size(), 16u);
}

TEST_F(CliFiles, MissingAndDamagedFilesAreReported) {
  const std::string missing = dir.File("missing.dat");
  ProcessResult r = Cli({"show", missing});
  EXPECT_EQ(r.ExitCode, 1);
  // The message is in Russian, then a newline and the path exactly as given.
  EXPECT_NE(r.Err.find("Ошибка: Невозможно открыть файл\n" + missing), std::string::npos) << r.Err;
  EXPECT_TRUE(r.Out.empty());

  const std::string whole = Bytes(SampleConfiguration());
  const std::string damaged = "Ошибка: Файл damaged.dat повреждён или не является файлом настроек.";
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"cut in the middle", whole.substr(0, whole.size() / 2), damaged},
      {"empty", "", damaged},
      {"a text file", "[Settings]\nAccessPassword=1\n", damaged},
      {"unknown version", whole.substr(0, 8) + '\x07' + whole.substr(9),
       "Ошибка: Файл создан другой версией программы,\nи не может быть открыт"},
      {"without its eighth section", whole.substr(0, whole.find("\x07_block5")),
       "Ошибка: Невозможно открыть файл созданный в конфигураторе Травен исп5."},
  };
  for (const Case& k : cases) {
    const std::string path = dir.Write("damaged.dat", k.bytes);
    // Every command that reads a settings file must give the same message; program with a path
    // that is no port still exits 1 on the file, so the file is read before any port is opened.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", path}, {"upgrade", path, dir.File("out.dat")},
          {"sms", "expand", "--config", path, "x"}, {"program", path, "--port", dir.File("tty")}}) {
      r = Cli(args);
      EXPECT_EQ(r.ExitCode, 1) << k.what << " " << args[0];
      EXPECT_NE(r.Err.find(k.says), std::string::npos) << k.what << ": " << r.Err;
      // Multi-line messages use bare newlines only.
      EXPECT_EQ(r.Err.find('\r'), std::string::npos);
      EXPECT_TRUE(r.Out.empty());
    }
    // diff tells the same, and fails as it does on any file it cannot read.
    r = Cli({"diff", Save(SampleConfiguration(), "good.dat"), path});
    // diff reports an unreadable file with exit 2, keeping exit 1 for "the files differ".
    EXPECT_EQ(r.ExitCode, 2) << k.what;
    EXPECT_NE(r.Err.find(k.says), std::string::npos) << k.what << ": " << r.Err;
    EXPECT_TRUE(r.Out.empty());
    // A failed upgrade must leave no partial output file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat"))) << k.what;
  }
}

TEST_F(CliFiles, DiffListsEachDifferenceAndSaysSoByItsExitCode) {
  const Configuration a = SampleConfiguration();
  Configuration b = a;
  b.OwnNumber = "+79009998877";
  b.DestinationList[0].Phones[0].Dial = "112";
  // LoopArmDelay sits at index 70 of Params and defaults to 15, as the expected output shows.
  b.General.Params(param::LoopArmDelay) = 20;
  // Removing the last message checks how diff reports an element that exists on one side only: its
  // JSON, then "-> (none)".
  b.SmsMessageList.pop_back();
  const std::string fileA = Save(a, "a.dat"), fileB = Save(b, "b.dat");

  ProcessResult same = Cli({"diff", fileA, Save(a, "a2.dat")});
  EXPECT_EQ(same.ExitCode, 0) << same.Err;
  EXPECT_TRUE(same.Out.empty()) << same.Out;

  const ProcessResult r = Cli({"diff", fileA, fileB});
  EXPECT_EQ(r.ExitCode, 1) << r.Err;
  const size_t last = a.SmsMessageList.size() - 1;
  const std::string removed = Json{{"Name", Cp1251ToUtf8(a.SmsMessageList[last].Name)}}.dump();
  // Differences come in the key order of show, with strings quoted as JSON and numbers bare.
  EXPECT_EQ(r.Out,
            "/GeneralSettings/Params/70: 15 -> 20\n"
            "/OwnNumber: \"+79001112233\" -> \"+79009998877\"\n"
            "/DestinationList/0/Phones/0/Dial: \"84951234567\" -> \"112\"\n"
            "/SmsMessageList/" + std::to_string(last) + ": " + removed + " -> (none)\n");
  EXPECT_EQ(Cli({"diff", fileA, fileB}).Out, r.Out);  // the same order every time
  // Swapping the arguments swaps the sides, so the removed message now appears after "(none) ->".
  const ProcessResult back = Cli({"diff", fileB, fileA});
  EXPECT_EQ(back.ExitCode, 1);
  EXPECT_NE(back.Out.find("(none) -> " + removed), std::string::npos) << back.Out;

  const ProcessResult broken = Cli({"diff", fileA, dir.File("missing.dat")});
  EXPECT_EQ(broken.ExitCode, 2);
  EXPECT_NE(broken.Err.find("Невозможно открыть файл"), std::string::npos);
  EXPECT_TRUE(broken.Out.empty());
  // A three-byte file is too short to read and counts as unreadable, exit 2.
  EXPECT_EQ(Cli({"diff", fileA, dir.Write("bad.dat", "Ver")}).ExitCode, 2);
}

TEST_F(CliFiles, UpgradeSavesOlderFilesInTheCurrentVersion) {
  Configuration c = SampleConfiguration();
  // Distinct names per remote command make any shift or loss of an entry during the upgrade
  // visible in the comparison.
  for (size_t i = 0; i < c.RemoteCommandList.size(); ++i)
    c.RemoteCommandList[i].Name = std::to_string(1000 + i);
  const std::string current = Bytes(c);
  const std::string header = std::string("\x07Ver 3.3\x03", 9);
  // The encoder always writes this 9-byte header first, ending in the version byte; the cases
  // below swap or drop it.
  ASSERT_EQ(current.substr(0, 9), header);
  const Json original = Show(Save(c, "current.dat"));

  // Version 2: the reader gives two more remote commands, blank.
  const std::string v2 = dir.Write("v2.dat", std::string("\x07Ver 2.1\x02", 9) + current.substr(9));
  ProcessResult r = Cli({"upgrade", v2, dir.File("v2-up.dat")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(test::TempDir::Read(dir.File("v2-up.dat")).substr(0, 9), header);
  Json expected = original;
  expected["RemoteCommandList"].push_back(Json{{"Name", ""}, {"PhoneMask", 0}});
  expected["RemoteCommandList"].push_back(Json{{"Name", ""}, {"PhoneMask", 0}});
  EXPECT_EQ(Show(dir.File("v2-up.dat")), expected);

  // Without a header the file is read from its first byte, as the current version.
  const std::string bare = dir.Write("bare.dat", current.substr(9));
  // Input and output are the same path; the rewritten file must equal the bytes the encoder
  // writes, header included.
  r = Cli({"upgrade", bare, bare});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(test::TempDir::Read(bare), current);
  EXPECT_EQ(Show(bare), original);

  // An output that cannot be written: reported, nothing lost.
  r = Cli({"upgrade", v2, dir.File("no-such-folder/out.dat")});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find("Ошибка: Невозможно сохранить файл\n" + dir.File("no-such-folder/out.dat")), std::string::npos) << r.Err;
}

TEST_F(CliFiles, SmsTemplatesCompileAndExpandInTheConfigurationOfTheFile) {
  Configuration c = SampleConfiguration();
  const std::string file = Save(c, "sms.dat");
  const std::string text = "Тревога %(insEvZone) %s[1]";
  std::string hex;
  // The expected output is built in-process: compiled bytes as two-digit upper-case hex joined by
  // single spaces; two holds a space, two digits and the terminating NUL.
  for (uint8_t b : CompileTemplate(Cp(text.c_str()), c)) {
    char two[4];
    std::snprintf(two, sizeof two, "%s%02X", hex.empty() ? "" : " ", b);
    hex += two;
  }
  ProcessResult r = Cli({"sms", "compile", "--config", file, text});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, hex + "\n");
  EXPECT_EQ(r.Out.substr(0, 3), "D2 ");  // "Т" in Windows-1251

  r = Cli({"sms", "expand", "--config", file, text});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  // The substrings come from the file: %s[1] gives the first entry of SmsSubstringList, set to
  // "Склад №2" in SampleConfiguration.
  EXPECT_EQ(r.Out, "Тревога zzz Склад №2\n");
  // Without --config the substrings are those of a new configuration.
  r = Cli({"sms", "expand", text});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  // Without --config the default configuration is used, whose first substring is not the sample's,
  // hence the inequality below.
  EXPECT_EQ(r.Out, Cp1251ToUtf8(ExpandTemplate(Cp(text.c_str()), 0, DefaultConfiguration())) + "\n");
  EXPECT_NE(r.Out, "Тревога zzz Склад №2\n");

  const std::string relative = "%r[1]";
  // %r[1] resolves differently with the second argument of ExpandTemplate at 0 or 1; giving the
  // first two substrings distinct names makes the two results differ.
  c.SmsSubstringList[0].Name = "new";
  c.SmsSubstringList[1].Name = "restored";
  const std::string file2 = Save(c, "sms2.dat");
  EXPECT_EQ(Cli({"sms", "expand", "--config", file2, relative}).Out,
            Cp1251ToUtf8(ExpandTemplate(relative, 0, c)) + "\n");
  // --restore selects the 1 form of the expansion; without it the tool uses 0.
  EXPECT_EQ(Cli({"sms", "expand", "--config", file2, "--restore", relative}).Out,
            Cp1251ToUtf8(ExpandTemplate(relative, 1, c)) + "\n");
  EXPECT_NE(ExpandTemplate(relative, 0, c), ExpandTemplate(relative, 1, c));

  // "--" ends the options, so "-x" is taken as the template text: its two bytes followed by FF.
  r = Cli({"sms", "compile", "--", "-x"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, "2D 78 FF\n");

  // Characters that Windows-1251 lacks cannot be compiled: exit 1, a message naming the encoding,
  // nothing on stdout.
  r = Cli({"sms", "compile", "漢字"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find("Windows-1251"), std::string::npos) << r.Err;
  EXPECT_TRUE(r.Out.empty());

  // A text of kMaxTemplateLength characters still exits 0, but only FF is printed and stderr says
  // the text was not compiled.
  r = Cli({"sms", "compile", std::string(kMaxTemplateLength, 'a')});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out, "FF\n");
  EXPECT_NE(r.Err.find("not compiled"), std::string::npos) << r.Err;
}

// The delivered defaults file passes its own check, and a fresh configuration holds the two
// test messages at event positions 1 and 2, where the time events and the device expect them.
TEST_F(CliFiles, TheDeliveredDefaultsPutTheTestMessagesAtEvents1And2) {
  // ini-crc exits 0 when the delivered file passes its own check.
  EXPECT_EQ(Cli({"ini-crc", BuiltDefaults().Path()}).ExitCode, 0);
  const Json j = Show(Save(DefaultConfiguration(), "fresh.dat"));
  const Json& events = j["EventList"];
  ASSERT_GT(events.size(), 3u);
  EXPECT_EQ(events[0]["Name"], "Перезапуск прибора");
  EXPECT_EQ(events[0]["Code"], 305);  // Contact-ID: system reset
  for (int test = 1; test <= 2; ++test) {
    const std::string name = "Тест " + std::to_string(test);
    EXPECT_EQ(events[test]["Name"], name);
    EXPECT_EQ(events[test]["Code"], 602);  // Contact-ID: periodic test
    // Its SMS text is the one written for it.
    const int sms = events[test]["SmsNew"].get<int>();
    ASSERT_GE(sms, 1);
    EXPECT_EQ(j["SmsMessageList"][sms - 1]["Name"].get<std::string>().rfind(name, 0), 0u);
  }
}

TEST_F(CliFiles, TheDefaultsFileMustBeIntact) {
  const std::string file = Save(DefaultConfiguration(), "a.dat");
  const std::string delivered = test::TempDir::Read(BuiltDefaults().Path());
  ASSERT_FALSE(delivered.empty());
  const std::string copy = dir.Write("ZavIved.ini", delivered);
  EXPECT_EQ(Cli({"show", file, "--defaults", copy}).ExitCode, 0);

  std::string edited = delivered;
  // Inserting after the "[" changes the content, so the stored check no longer matches.
  edited.insert(edited.find("[Settings]") + 1, "X");  // any character outside "$CRC" counts
  const std::string damaged = dir.Write("damaged.ini", edited);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", file}, {"diff", file, file}, {"upgrade", file, dir.File("o.dat")},
        {"sms", "compile", "x"}, {"read", "--port", dir.File("tty"), "-o", dir.File("o.dat")}}) {
    std::vector<std::string> withDefaults = args;
    withDefaults.push_back("--defaults=" + damaged);
    ProcessResult r = Cli(withDefaults);
    // Like every other failure of diff, the damaged defaults file gives exit 2; the other commands
    // give 1.
    EXPECT_EQ(r.ExitCode, args[0] == "diff" ? 2 : 1) << args[0];
    EXPECT_NE(r.Err.find("Ошибка Crc: "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("Конфигурационный файл нарушен\nпереустановите приложение"), std::string::npos);
    EXPECT_NE(r.Err.find("ini-crc FILE --fix"), std::string::npos) << r.Err;
    EXPECT_TRUE(r.Out.empty());

    // A missing defaults file is a different error from a damaged one: it names the path and says
    // nothing about Crc.
    withDefaults.back() = "--defaults=" + dir.File("absent.ini");
    r = Cli(withDefaults);
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Err.find("defaults file not found: " + dir.File("absent.ini")), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("Crc"), std::string::npos) << r.Err;
  }
  // Neither upgrade nor read may have written their output when the defaults could not be used.
  EXPECT_FALSE(std::filesystem::exists(dir.File("o.dat")));
}

// Installed, the tool finds the defaults file where the window program does: the user's copy of
// the installed file, made on the first use; with none at all it names the places it looked at.
TEST_F(CliFiles, AnInstalledToolFindsTheDefaultsAsTheWindowDoes) {
  namespace fs = std::filesystem;
  const std::string file = Save(DefaultConfiguration(), "a.dat");
  fs::create_directories(dir.File("prefix/bin"));
  const std::string installedCli = dir.File("prefix/bin/zuzavizar-cli");
  // A copy of the binary under a prefix, so the tool looks for the defaults relative to its own
  // location and not in the build directory.
  fs::copy_file(cli, installedCli);
  // The XDG folders point into the temporary directory, so the user's copy is made there and the
  // test touches no real configuration.
  const test::EnvChanges env = {{"XDG_CONFIG_HOME", dir.File("config")}, {"XDG_DATA_HOME", dir.File("data")}};
  auto run = [&] { return test::RunProcess(installedCli, {"show", file}, env); };

  ProcessResult r = run();
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err.find("Crc"), std::string::npos) << r.Err;
  // With no defaults anywhere the tool fails with exit 1 and names both places it looked, without
  // a Crc error.
  for (const char* looked : {"prefix/bin/ZavIved.ini", "prefix/share/zuzavizar/ZavIved.ini"})
    EXPECT_NE(r.Err.find(dir.File(looked)), std::string::npos) << r.Err;

  fs::create_directories(dir.File("prefix/share/zuzavizar"));
  fs::copy_file(BuiltDefaults().Path(), dir.File("prefix/share/zuzavizar/ZavIved.ini"));
  r = run();
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // After the first successful run the user's copy exists under XDG_CONFIG_HOME and is byte for
  // byte the installed file.
  EXPECT_EQ(test::TempDir::Read(dir.File("config/zuzavizar/ZavIved.ini")),
            test::TempDir::Read(BuiltDefaults().Path()));
}

}  // namespace
}  // namespace zv
