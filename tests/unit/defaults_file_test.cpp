/*
 * Tests for DefaultsFile, which reads and rewrites the Windows-1251 INI file of defaults, and for
 * its loaders that fill a Configuration from it. Each fixture test writes its INI text into a
 * temporary directory through DefaultsFileTest, then calls reads, writes or a Load method and
 * checks the lists in Configuration. The tests cover case-insensitive lookup, writes that keep the
 * rest of the file, the built-in values used without a file, and numbered series that stop at a
 * gap, a "0" or a fixed limit. They also cover the integrity value that CheckDefaultsCrc verifies
 * after the file is rewritten. The last test loads the delivered data file through SetDefaults and
 * checks that events, interval codes and SMS templates only point at entries that exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/code_text.h"
#include "model/defaults_crc.h"
#include "model/defaults_file.h"
#include "model/set_defaults.h"
#include "model/sms_template.h"
#include "model/text_1251.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

// Converts a UTF-8 test literal into the Windows-1251 bytes that DefaultsFile stores and returns,
// so expected values can be compared byte for byte.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// Gives each test its own temporary directory through dir_, so fixture files of different tests
// never meet.
class DefaultsFileTest : public ::testing::Test {
 protected:
  // Writes a fixture INI (UTF-8 here, stored as Windows-1251 like the real file).
  DefaultsFile Fixture(const char* utf8) {
    // Every call writes to the same file name "ZavIved.ini", so a test that builds several
    // fixtures reuses one path.
    return DefaultsFile(dir_.Write("ZavIved.ini", Utf8ToCp1251(utf8)));
  }
  // The path lies in the temporary directory but nothing writes it, so loaders run against an
  // absent file.
  DefaultsFile Missing() { return DefaultsFile(dir_.File("missing.ini")); }
  test::TempDir dir_;
};

TEST_F(DefaultsFileTest, ProfileStringAccess) {
  DefaultsFile f = Fixture(
      "[Settings]\nAccessPassword=  41924192  \nCount=17\nBad=x12\nEmpty=\n"
      "[Меню]\nПункт=Да\n");
  // Both section and key match regardless of case, and the spaces around the value are trimmed.
  EXPECT_EQ(f.ReadString("settings", "accesspassword", "d"), "41924192");
  // A key that is present with an empty value gives "" rather than the default.
  EXPECT_EQ(f.ReadString("SETTINGS", "Empty", "d"), "");
  EXPECT_EQ(f.ReadString("Settings", "Nope", "d"), "d");
  EXPECT_EQ(f.ReadString("Nope", "Count", "d"), "d");
  // Section and key names are compared as raw Windows-1251 bytes, with no conversion.
  EXPECT_EQ(f.ReadString(Cp("Меню"), Cp("Пункт"), ""), Cp("Да"));  // bytes pass untouched
  EXPECT_EQ(f.ReadInt("Settings", "Count", 5), 17);
  // A present value that is not a number reads as 0; the default 5 is used only when the key is
  // absent, as the next line shows.
  EXPECT_EQ(f.ReadInt("Settings", "Bad", 5), 0);
  EXPECT_EQ(f.ReadInt("Settings", "Nope", 5), 5);
  // A missing file behaves like a file without the section: the default comes back.
  EXPECT_EQ(Missing().ReadString("Settings", "Count", "d"), "d");
}

TEST_F(DefaultsFileTest, WritesKeepTheRestOfTheFile) {
  DefaultsFile f = Fixture("; comment\n[A]\nOne=1\nTwo=Два\n\n[B]\nThree=3\n");
  // The existing key "Two" in section "A" is found without regard to case and its value is
  // replaced in place.
  ASSERT_TRUE(f.WriteString("a", "two", "2"));
  // Section "C" does not exist yet, so the write adds it together with the key.
  ASSERT_TRUE(f.WriteString("C", "Four", Cp("Четыре")));
  EXPECT_EQ(f.ReadString("A", "One", ""), "1");
  EXPECT_EQ(f.ReadString("A", "Two", ""), "2");
  EXPECT_EQ(f.ReadString("B", "Three", ""), "3");
  EXPECT_EQ(f.ReadString("C", "Four", ""), Cp("Четыре"));
  // The rewrite keeps lines it does not touch, including the leading comment.
  EXPECT_NE(test::TempDir::Read(f.Path()).find("; comment"), std::string::npos);
  ASSERT_TRUE(f.EraseSection("b"));
  EXPECT_EQ(f.ReadString("B", "Three", "gone"), "gone");
  EXPECT_EQ(f.ReadString("A", "One", ""), "1");
  // Erasing a section that is not there still reports success.
  EXPECT_TRUE(f.EraseSection("NoSuchSection"));
  // A file that is there but cannot be read is a failure, not a missing file to leave alone.
  const std::string loop = dir_.File("loop.ini");
  // A symbolic link that points at itself makes every open fail with too many levels of links, so
  // the path exists but cannot be read.
  std::filesystem::create_symlink(loop, loop);
  EXPECT_FALSE(DefaultsFile(loop).EraseSection("A"));

  DefaultsFile fresh(dir_.File("new.ini"));
  ASSERT_TRUE(fresh.WriteString("S", "K", "V"));  // an explicit write creates the file
  EXPECT_EQ(fresh.ReadString("S", "K", ""), "V");
}

TEST_F(DefaultsFileTest, MissingFileGivesOnlyTheBuiltIns) {
  DefaultsFile f = Missing();
  // Without a file only the built-in profile number 0 is returned.
  const auto profiles = f.LoadOperatorProfiles();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].Name, Cp("Другой"));
  EXPECT_EQ(profiles[0].Number, 0);

  Configuration c;
  // Without a file the seven built-in reactions fill the list.
  f.LoadReactions(c);
  ASSERT_EQ(c.ReactionList.size(), 7u);
  const char* names[] = {"Вкл. непрерывно", "Меандр 1", "Меандр 2", "Меандр 3",
                         "Меандр 4", "Меандр 5", "Выкл."};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.ReactionList[i].Name, Cp(names[i]));
  EXPECT_EQ(c.ReactionList[0].StepCount(), 1);
  // The first built-in reaction has a single step of 153, the fifth has four steps ending in 20,
  // and the last starts with 25.
  EXPECT_EQ(c.ReactionList[0].Step(0), 153);
  EXPECT_EQ(c.ReactionList[4].StepCount(), 4);
  EXPECT_EQ(c.ReactionList[4].Step(3), 20);
  EXPECT_EQ(c.ReactionList[6].Step(0), 25);

  // The eight built-in profile templates are loaded, while the substring and message lists stay
  // empty because they have no built-ins.
  f.LoadSmsTemplates(c);
  const char* profileSms[] = {"%(prfHSRL)", "%(prfUser)", "%(prfDest)", "%(prfCommn)",
                              "%(insCmd): Ok;", "%(insCmd): Error;", "<%(insNumM),%(insNumC)>",
                              "<%(inscHours):%(inscMin):%(inscSec)>"};
  ASSERT_EQ(c.SmsProfileList.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.SmsProfileList[i].Name, profileSms[i]);
  EXPECT_TRUE(c.SmsSubstringList.empty());
  EXPECT_TRUE(c.SmsMessageList.empty());

  f.LoadIntervalTables(c);
  // Even without a file each interval list gets one entry, the built-in table at index 0 that
  // later tests find still in place.
  EXPECT_EQ(c.IntervalTableList.size(), 1u);
  EXPECT_EQ(c.IntervalTextList.size(), 1u);
  // LoadTemplateEvents returns how many template events it added, here 0.
  EXPECT_EQ(f.LoadTemplateEvents(c), 0);
  EXPECT_TRUE(c.EventList.empty());
  f.LoadCodeDefines(c);
  EXPECT_TRUE(c.CodeDefineList.empty());
  f.LoadRemoteEntries(c);
  EXPECT_EQ(c.RemoteCommandCount + c.PhoneParamCount, 0);
  EXPECT_EQ(f.DefaultAccessPassword(), "");
  // None of the loaders creates the file.
  EXPECT_FALSE(std::filesystem::exists(f.Path()));
}

TEST_F(DefaultsFileTest, OperatorProfiles) {
  // Section "0" is left over in the file, "2" is named "null", "50" lies past the last number
  // read, and the stored $CRC value does not match the text.
  DefaultsFile f = Fixture(
      "[0]\nName=Чужой\nServNum=1\n[1]\nName=МТС\nServNum=+79168999100\nOutNum=*100#\n"
      "InbNum=111\n[2]\nName=null\n[3]\nName=Билайн\n[49]\nName=Последний\n[50]\nName=Лишний\n"
      "[$CRC]\n$CRC=0\n");
  const auto profiles = f.LoadOperatorProfiles();
  // Four profiles: the built-in 0 and sections 1, 3 and 49; "2" named "null" is skipped and "50"
  // is never read.
  ASSERT_EQ(profiles.size(), 4u);
  EXPECT_EQ(profiles[0].Name, Cp("Другой"));
  EXPECT_EQ(profiles[1].Name, Cp("МТС"));
  EXPECT_EQ(profiles[1].Number, 1);
  EXPECT_EQ(profiles[2].Number, 3);
  EXPECT_EQ(profiles[3].Number, 49);
  // Section "0" is erased and the file sealed again.
  EXPECT_EQ(f.ReadString("0", "Name", "null"), "null");
  test::RecordingFeedback fb;
  // CheckDefaultsCrc returns 0 after the loader erased section "0", so the stored $CRC=0 was
  // replaced by a value matching the new text.
  EXPECT_EQ(CheckDefaultsCrc(f.Path(), fb), 0);

  const auto numbers = f.ReadOperatorProfile(1);
  EXPECT_EQ(numbers.ServNum, "+79168999100");
  EXPECT_EQ(numbers.OutNum, "*100#");
  EXPECT_EQ(numbers.InbNum, "111");
  // Number 0 has no section, so all three numbers come back empty.
  const auto none = f.ReadOperatorProfile(0);
  EXPECT_EQ(none.ServNum + none.OutNum + none.InbNum, "");
}

TEST_F(DefaultsFileTest, LoadingProfilesOfAnIntactFileLeavesItAlone) {
  DefaultsFile f = Fixture("; Профили\n[1]\nName = МТС\n");
  // The file is sealed first, so it is intact and has no section "0" for the loader to remove.
  ASSERT_TRUE(f.WriteIntegrityValue());
  const std::string before = test::TempDir::Read(f.Path());
  f.LoadOperatorProfiles();
  // The bytes are identical, including the spaces around "=", so an intact file is never rewritten
  // by loading.
  EXPECT_EQ(test::TempDir::Read(f.Path()), before);
}

TEST_F(DefaultsFileTest, SaveOperatorProfileKeepsTheFileIntact) {
  DefaultsFile f = Fixture("; Профили\n[1]\nName=МТС\n\n[RelayReaction]\nName1=Вкл\n");
  // The aggregate fields are ServNum, OutNum and InbNum in that order, as the reads below confirm.
  DefaultsFile::OperatorNumbers numbers{"+79262909090", "*100#", "000100"};
  // Saving writes section "5" and seals the file again, keeping the comment line and the unrelated
  // sections.
  ASSERT_TRUE(f.SaveOperatorProfile(5, Cp("МегаФон"), numbers));
  test::RecordingFeedback fb;
  EXPECT_EQ(CheckDefaultsCrc(f.Path(), fb), 0);
  EXPECT_EQ(f.ReadString("5", "Name", ""), Cp("МегаФон"));
  const auto read = f.ReadOperatorProfile(5);
  EXPECT_EQ(read.ServNum, "+79262909090");
  EXPECT_EQ(read.OutNum, "*100#");
  EXPECT_EQ(read.InbNum, "000100");
  EXPECT_EQ(f.ReadString("RelayReaction", "Name1", ""), Cp("Вкл"));
  EXPECT_NE(test::TempDir::Read(f.Path()).find(Cp("; Профили")), std::string::npos);
  // Overwriting the same profile keeps one section and stays intact.
  ASSERT_TRUE(f.SaveOperatorProfile(5, "X", {}));
  EXPECT_EQ(f.ReadString("5", "Name", ""), "X");
  EXPECT_EQ(f.ReadString("5", "ServNum", "d"), "");
  EXPECT_EQ(CheckDefaultsCrc(f.Path(), fb), 0);
  // Three profiles: the built-in 0, section 1 and the single section 5.
  EXPECT_EQ(f.LoadOperatorProfiles().size(), 3u);
}

TEST_F(DefaultsFileTest, IntervalTables) {
  // Def1 mixes good, malformed and open-ended values, Def2 has no Val1, Def3 uses the suffixed
  // keys, Def4 is named "0", Custom1 has nine values, Custom2 starts at Val2 and Custom3 stops at
  // a lone "0".
  DefaultsFile f = Fixture(
      "[IntervalDef1]\nName=Охрана\nType=5\nVal1=100,300\nVal1_Name=Норма\n"
      "Val2=300, 500\nVal2_NameGuard=Тревога\nVal2_CodeGuard=64, 130,00,000, 16,16, 0,0, 0\n"
      "Val3=abc\nVal4=700\n"
      "[IntervalDef2]\nName=Без интервалов\n"
      "[IntervalDef3]\nName=КВ\nVal1=0,10\nVal1_NameCont=Норма КВ\nVal1_Code=1, 2\n"
      "Val1_CodeCont=3, 4\nVal1_NameFire=Пожар\nVal1_CodeFire=5\n"
      "[IntervalDef4]\nName=0\nVal1=1,2\n"
      "[IntervalCustom1]\nName=Девять\nVal1=1,2\nVal2=1,2\nVal3=1,2\nVal4=1,2\nVal5=1,2\n"
      "Val6=1,2\nVal7=1,2\nVal8=1,2\nVal9=1,2\n"
      "[IntervalCustom2]\nName=Со второго\nVal2=1,2\n"
      "[IntervalCustom3]\nName=Последний\nVal1=0,0\nVal2=0\nVal3=5,6\n");
  Configuration c;
  c.IntervalTableList.resize(3);  // replaced, not appended to
  f.LoadIntervalTables(c);
  // Five entries: the built-in at 0, then Def1, Def3, Custom1 and Custom3; Def2 and Custom2 add
  // nothing because they have no Val1, and Def4 ends the Def series.
  ASSERT_EQ(c.IntervalTableList.size(), 5u);
  ASSERT_EQ(c.IntervalTextList.size(), 5u);
  EXPECT_EQ(c.IntervalTextList[0].Flags, 39);

  IntervalTableRec& guard = c.IntervalTableList[1];
  const IntervalTextRec& guardText = c.IntervalTextList[1];
  EXPECT_EQ(guardText.Description, Cp("Охрана"));
  EXPECT_EQ(guard.Kind(), 1);
  // Val1 to Val4 are read, and the series stops at the first missing Val5.
  EXPECT_EQ(guard.Count(), 4);
  EXPECT_EQ(guard.Low(0), 100);
  // The width is the upper bound minus the lower one: 300 - 100 = 200, and "300, 500" with a space
  // also gives 200.
  EXPECT_EQ(guard.Width(0), 200);
  EXPECT_EQ(guard.Low(1), 300);
  EXPECT_EQ(guard.Width(1), 200);
  EXPECT_EQ(guard.Low(2), 255);  // not two numbers
  EXPECT_EQ(guard.Width(2), 0);
  EXPECT_EQ(guard.Low(3), 700);  // the missing upper bound reads as 255
  // The width is not clamped: 255 - 700 = -445.
  EXPECT_EQ(guard.Width(3), 255 - 700);
  // Bit 2 comes from the "Guard" keys, as the check of the delivered file also expects.
  EXPECT_EQ(guardText.Flags, (1 << 4) | 2);
  // A plain "_Name" fills both column 0 and column 2, while a column without its own name gets
  // "Интервал " plus the interval's zero-based index.
  EXPECT_EQ(guardText.Names[0][0], Cp("Норма"));
  EXPECT_EQ(guardText.Names[0][2], Cp("Норма"));
  EXPECT_EQ(guardText.Names[1][1], Cp("Тревога"));
  EXPECT_EQ(guardText.Names[1][0], Cp("Интервал 1"));
  EXPECT_EQ(guardText.Names[3][2], Cp("Интервал 3"));
  EXPECT_EQ(guardText.Codes[1][1], "64, 130,00,000, 16,16, 0,0, 0");
  // A column without its own code gets this default code text.
  EXPECT_EQ(guardText.Codes[1][0], "0, 000,00,000, 16,16, 0,0, 0");
  EXPECT_EQ(guardText.Names[4][0], "");  // beyond Count

  // "Без интервалов" has a name but no Val1: nothing added, the series goes on.
  IntervalTableRec& control = c.IntervalTableList[2];
  const IntervalTextRec& controlText = c.IntervalTextList[2];
  EXPECT_EQ(controlText.Description, Cp("КВ"));
  EXPECT_EQ(control.Kind(), 0);
  // The "Cont" and "Fire" keys set bits 4 and 1, as the delivered-file check also expects.
  EXPECT_EQ(controlText.Flags, 4 | 1);
  EXPECT_EQ(controlText.Names[0][0], Cp("Норма КВ"));
  EXPECT_EQ(controlText.Names[0][1], Cp("Интервал 0"));
  EXPECT_EQ(controlText.Names[0][2], Cp("Пожар"));
  EXPECT_EQ(controlText.Codes[0][0], "3, 4");  // "_CodeCont" applies after "_Code"
  EXPECT_EQ(controlText.Codes[0][2], "5");

  // "IntervalDef4" named "0" ends the first series; the custom series follows.
  EXPECT_EQ(c.IntervalTextList[3].Description, Cp("Девять"));
  // Nine values are present but only eight intervals are read.
  EXPECT_EQ(c.IntervalTableList[3].Count(), 8);
  // "Со второго" has no Val1 and adds nothing; "Последний" stops at Val2 = "0".
  EXPECT_EQ(c.IntervalTextList[4].Description, Cp("Последний"));
  // Val1 "0,0" still counts and gives width 0, while Val2 "0" ends the series.
  EXPECT_EQ(c.IntervalTableList[4].Count(), 1);
  EXPECT_EQ(c.IntervalTableList[4].Width(0), 0);
}

TEST_F(DefaultsFileTest, ReactionsOverrideTheBuiltInsKeyByKey) {
  // Name3 and Val3 override reaction index 2, and Val5 without Name5 replaces only the steps of
  // index 4; the first number of a value is the step count.
  DefaultsFile f = Fixture("[RelayReaction]\nName3=Мигание\nVal3=2, 140, 40\nVal5=1, 129\n");
  Configuration c;
  // The two existing records are replaced by the full list of seven, not appended to.
  c.ReactionList.resize(2);
  f.LoadReactions(c);
  ASSERT_EQ(c.ReactionList.size(), 7u);
  EXPECT_EQ(c.ReactionList[2].Name, Cp("Мигание"));
  EXPECT_EQ(c.ReactionList[2].Step(0), 140);
  EXPECT_EQ(c.ReactionList[2].Step(1), 40);
  EXPECT_EQ(c.ReactionList[4].Name, Cp("Меандр 4"));
  EXPECT_EQ(c.ReactionList[4].StepCount(), 1);
  EXPECT_EQ(c.ReactionList[4].Step(0), 129);
  EXPECT_EQ(c.ReactionList[4].Step(1), 0);  // a fresh record: the built-in steps do not leak
  // A reaction with no keys in the file keeps its built-in step, 138 here.
  EXPECT_EQ(c.ReactionList[1].Step(0), 138);
}

TEST_F(DefaultsFileTest, TemplateEventsAppendAndInsert) {
  std::string text = "[defEvent]\n";
  // Builds 31 Name/Event pairs whose code is 100 + n, so n = 1 gives code 101.
  for (int n = 1; n <= 31; ++n)
    text += "Name" + std::to_string(n) + "=E" + std::to_string(n) + "\nEvent" +
            std::to_string(n) + "=64, " + std::to_string(100 + n) + ",01,002, 3,4, 5,6, 128\n";
  DefaultsFile f = Fixture(text.c_str());
  Configuration c;
  // One record is already in the list, and loaded events are appended after it, which gives 30.
  c.EventList.resize(1);
  EXPECT_EQ(f.LoadTemplateEvents(c), 29);  // at most 29
  // GeneralEventCount is set to the number of events loaded.
  EXPECT_EQ(c.GeneralEventCount, 29);
  ASSERT_EQ(c.EventList.size(), 30u);
  EventRec& e = c.EventList[1];
  EXPECT_EQ(e.Name, "E1");
  // The Event value lists flags, code, section, zone, new SMS, restore SMS, restore voice, new
  // voice and the destination mask in that order.
  EXPECT_EQ(e.Flags(), 64);
  EXPECT_EQ(e.Code(), 101);
  EXPECT_EQ(e.Section(), 1);
  EXPECT_EQ(e.Zone(), 2);
  EXPECT_EQ(e.SmsNew(), 3);
  EXPECT_EQ(e.SmsRestore(), 4);
  EXPECT_EQ(e.VoiceRestore(), 5);
  EXPECT_EQ(e.VoiceNew(), 6);
  EXPECT_EQ(e.DestMask(), 128);
  EXPECT_EQ(c.EventList.back().Name, "E29");

  // Upgrade of an older list that held the first template event: 2 and 3 go to 1 and 2.
  DefaultsFile three = Fixture("[defEvent]\nName1=A\nName2=B\nName3=C\nEvent3=0, 602\n");
  Configuration old;
  old.EventList.resize(3);
  old.EventList[0].Name = "A-old";
  old.EventList[1].Name = "loop";
  // With insert set, the existing first record stays and records from index 1 move back by two, so
  // "loop" ends at 3; the call returns 3 while adding two records.
  EXPECT_EQ(three.LoadTemplateEvents(old, true, 2), 3);
  ASSERT_EQ(old.EventList.size(), 5u);
  EXPECT_EQ(old.EventList[0].Name, "A-old");
  EXPECT_EQ(old.EventList[1].Name, "B");
  EXPECT_EQ(old.EventList[2].Name, "C");
  // Only Event3 is given, so only C carries code 602; B is added with default words.
  EXPECT_EQ(old.EventList[2].Code(), 602);
  EXPECT_EQ(old.EventList[3].Name, "loop");

  // Name1 "0" ends the series at once, so Name2 is never read.
  DefaultsFile zero = Fixture("[defEvent]\nName1=0\nName2=B\n");
  Configuration none;
  EXPECT_EQ(zero.LoadTemplateEvents(none), 0);
  EXPECT_TRUE(none.EventList.empty());
}

TEST_F(DefaultsFileTest, SmsTemplates) {
  // s_answok overrides one built-in profile, the s_ profile series has an empty s_3, and the
  // substrings and messages have gaps, a "0" and a key past 49.
  DefaultsFile f = Fixture(
      "[SmsProfile]\ns_answok=%(insCmd): Выполнено;\ns_1=Доп 1\ns_2=Доп 2\ns_3=\ns_4=Доп 4\n"
      "[SmsSubString]\ns_1=Тревога\ns_2=0\ns_3=\ns_49=Последняя\ns_50=Лишняя\n"
      "[SmsString]\ns_2=Второе\ns_5=Пятое\n");
  Configuration c;
  // Four stale messages are replaced by what the file holds.
  c.SmsMessageList.resize(4);
  f.LoadSmsTemplates(c);
  // The eight built-ins, with s_answok replacing index 4, and then s_1 and s_2; the empty s_3 ends
  // the profile series, so s_4 is never read.
  ASSERT_EQ(c.SmsProfileList.size(), 10u);
  EXPECT_EQ(c.SmsProfileList[0].Name, "%(prfHSRL)");
  EXPECT_EQ(c.SmsProfileList[4].Name, Cp("%(insCmd): Выполнено;"));
  EXPECT_EQ(c.SmsProfileList[6].Name, "<%(insNumM),%(insNumC)>");
  EXPECT_EQ(c.SmsProfileList[8].Name, Cp("Доп 1"));
  EXPECT_EQ(c.SmsProfileList[9].Name, Cp("Доп 2"));
  ASSERT_EQ(c.SmsSubstringList.size(), 3u);  // "0" skipped, empty kept, beyond 49 not read
  EXPECT_EQ(c.SmsSubstringList[0].Name, Cp("Тревога"));
  // A present but empty substring is kept, while the absent keys 4 to 48 add no record.
  EXPECT_EQ(c.SmsSubstringList[1].Name, "");
  EXPECT_EQ(c.SmsSubstringList[2].Name, Cp("Последняя"));
  // Messages skip the gaps between s_2 and s_5, and the list is rebuilt from just these two.
  ASSERT_EQ(c.SmsMessageList.size(), 2u);
  EXPECT_EQ(c.SmsMessageList[0].Name, Cp("Второе"));
  EXPECT_EQ(c.SmsMessageList[1].Name, Cp("Пятое"));
  // Loaded messages carry the default words of a fresh NamedBlock.
  EXPECT_EQ(c.SmsMessageList[1].Words, NamedBlock{}.Words);
}

TEST_F(DefaultsFileTest, CodeDefinesStopAtTheFirstGap) {
  Configuration c;
  // c_152 is missing, so reading stops after 151 even though 153 exists.
  Fixture("[CodeDefine]\nc_151={баланс}\nc_153={сигнал}\n").LoadCodeDefines(c);
  ASSERT_EQ(c.CodeDefineList.size(), 1u);
  EXPECT_EQ(c.CodeDefineList[0].Code(), 151);
  EXPECT_EQ(c.CodeDefineList[0].Name, Cp("{баланс}"));

  // A value of "0" stops reading at once, and the list left by the previous load is cleared.
  Fixture("[CodeDefine]\nc_151=0\nc_152=x\n").LoadCodeDefines(c);
  EXPECT_TRUE(c.CodeDefineList.empty());

  std::string all = "[CodeDefine]\n";
  // Codes 151 to 256 are all present, but reading ends at 255, which gives 105 defines.
  for (int code = 151; code <= 256; ++code) all += "c_" + std::to_string(code) + "=t\n";
  Fixture(all.c_str()).LoadCodeDefines(c);
  ASSERT_EQ(c.CodeDefineList.size(), 105u);
  EXPECT_EQ(c.CodeDefineList.back().Code(), 255);
}

TEST_F(DefaultsFileTest, RemoteEntries) {
  // Command stops at Name3 "null" so Name4 is never read; Control has four names, two of them
  // without a Form.
  DefaultsFile f = Fixture(
      "[Command]\nName1=Взять\nForm1=<пароль> ВЗЯТЬ\nName2=Снять\nName3=null\nName4=Лишняя\n"
      "[Control]\nName1=А\nForm1=ф1\nName2=Б\nName3=В\nName4=Управление звонком\nForm4=ф4\n");
  Configuration c;
  // Seven stale records with a mask set are replaced by exactly RemoteCommandCount fresh ones.
  c.RemoteCommandList.resize(7);
  c.RemoteCommandList[0].PhoneMask() = 0x80;
  f.LoadRemoteEntries(c);
  EXPECT_EQ(c.RemoteCommandCount, 2);
  ASSERT_EQ(c.RemoteCommandList.size(), 2u);
  // The rebuilt records start cleared: mask 0 and an empty name, because the names go to
  // RemoteCommandEntries.
  for (auto& r : c.RemoteCommandList) {
    EXPECT_EQ(r.PhoneMask(), 0);
    EXPECT_EQ(r.Name, "");
  }
  ASSERT_EQ(c.RemoteCommandEntries.size(), 2u);
  EXPECT_EQ(c.RemoteCommandEntries[0].Name, Cp("Взять"));
  EXPECT_EQ(c.RemoteCommandEntries[0].Form, Cp("<пароль> ВЗЯТЬ"));
  // A Name without a Form gets an empty form, and Number is the entry's one-based position.
  EXPECT_EQ(c.RemoteCommandEntries[1].Form, "");
  EXPECT_EQ(c.RemoteCommandEntries[1].Number, 2);
  EXPECT_EQ(c.PhoneParamCount, 4);
  ASSERT_EQ(c.PhoneParamList.size(), 4u);
  EXPECT_EQ(c.PhoneParamEntries[3].Name, Cp("Управление звонком"));
  EXPECT_EQ(c.PhoneParamEntries[3].Form, Cp("ф4"));

  // A file without a [Command] section clears every command list and count.
  Fixture("[Control]\nName1=А\n").LoadRemoteEntries(c);
  EXPECT_EQ(c.RemoteCommandCount, 0);
  EXPECT_TRUE(c.RemoteCommandList.empty());
  EXPECT_TRUE(c.RemoteCommandEntries.empty());
  EXPECT_EQ(c.PhoneParamCount, 1);
}

// The delivered file: intact, and every list it feeds is filled consistently.
TEST(DeliveredDefaults, LoadsConsistentProductData) {
  const char* source = std::getenv("ZV_SOURCE_DIR");
  // The data file lives under the source tree, and its path comes from the environment.
  ASSERT_NE(source, nullptr) << "ZV_SOURCE_DIR is set by ctest";
  test::TempDir dir;
  const std::string path = dir.File("ZavIved.ini");
  // The test works on a copy, so nothing under the source tree can change.
  std::filesystem::copy_file(std::string(source) + "/data/ZavIved.ini", path);
  const std::string original = test::TempDir::Read(path);
  test::RecordingFeedback fb;
  ASSERT_EQ(CheckDefaultsCrc(path, fb), 0);

  Configuration c;
  DefaultsFile f(path);
  // SetDefaults runs the loaders over the copied file.
  SetDefaults(c, f);
  EXPECT_EQ(test::TempDir::Read(path), original);  // loading changed nothing on disk
  EXPECT_EQ(c.AccessPassword, "41924192");
  EXPECT_GE(c.OperatorProfiles.size(), 4u);
  // Index 0 is the built-in profile, which has no section, so the check starts at 1.
  for (size_t i = 1; i < c.OperatorProfiles.size(); ++i) {
    const auto n = f.ReadOperatorProfile(c.OperatorProfiles[i].Number);
    EXPECT_EQ(n.ServNum.substr(0, 2), "+7") << i;
    EXPECT_FALSE(n.OutNum.empty()) << i;
  }
  ASSERT_GE(c.IntervalTableList.size(), 6u);
  EXPECT_TRUE(c.IntervalTextList[1].Flags & 2);  // IntervalDef1: guard
  EXPECT_TRUE(c.IntervalTextList[2].Flags & 4);  // IntervalDef2: control input
  EXPECT_TRUE(c.IntervalTextList[3].Flags & 1);  // IntervalDef3: fire
  EXPECT_EQ(c.ReactionList.size(), 7u);
  EXPECT_GT(c.GeneralEventCount, 10);
  EXPECT_LE(c.GeneralEventCount, 29);
  EXPECT_FALSE(c.SmsSubstringList.empty());
  EXPECT_FALSE(c.SmsMessageList.empty());
  EXPECT_EQ(c.SmsProfileList.size() >= 8, true);
  EXPECT_FALSE(c.CodeDefineList.empty());
  EXPECT_GT(c.RemoteCommandCount, 0);
  EXPECT_GE(c.PhoneParamCount, 4);

  // Events and interval codes name existing SMS texts.
  const int messages = int(c.SmsMessageList.size());
  for (size_t i = 0; i < size_t(c.GeneralEventCount); ++i) {
    // SMS numbers may equal the message count but never exceed it.
    EXPECT_LE(c.EventList[i].SmsNew(), messages) << i;
    EXPECT_LE(c.EventList[i].SmsRestore(), messages) << i;
    EXPECT_LT(c.EventList[i].Code(), 1000) << i;
  }
  for (const auto& text : c.IntervalTextList)
    for (const auto& interval : text.Codes)
      for (const auto& code : interval) {
        EventRec r;  // an interval's code fills the words of its sub-event
        // ParseCodeText fills the event words from the interval's code text, so the same SMS
        // bounds can be checked.
        ParseCodeText(r, code);
        EXPECT_LE(r.SmsNew(), messages) << code;
        EXPECT_LE(r.SmsRestore(), messages) << code;
      }
  // Every "%" of the templates starts a valid placeholder, and references name existing
  // substrings (a relative one also its restoration, number + 1).
  auto checkTemplate = [&](const std::string& t) {
    // Every template must be strictly shorter than kMaxTemplateLength.
    EXPECT_LT(t.size(), kMaxTemplateLength) << t;
    for (size_t p = t.find('%'); p != std::string::npos; p = t.find('%', p + 1)) {
      // The text after each '%' is parsed, using the code defines to resolve named placeholders.
      const Placeholder ph = ParsePlaceholder(std::string_view(t).substr(p + 1), c.CodeDefineList);
      ASSERT_TRUE(ph.Valid()) << t;
      if (ph.Code == kCodeSubstring || ph.Code == kCodeSubstringAlt || ph.Code == kCodeRelative) {
        const int last = ph.Number + (ph.Code == kCodeRelative ? 1 : 0);
        EXPECT_LE(last, int(c.SmsSubstringList.size())) << t;
      }
    }
  };
  // All three template lists go through the same check.
  for (const auto* list : {&c.SmsProfileList, &c.SmsSubstringList, &c.SmsMessageList})
    for (const auto& r : *list) checkTemplate(r.Name);
}

}  // namespace
}  // namespace zv
