/*
 * Unit tests for editing the SMS lists: finding a substring that names itself or joins a reference
 * cycle, rewriting placeholders after a substring is deleted, renumbering event references after a
 * message is deleted, and the length and list-size limits. The helpers build configurations whose
 * substring list holds the given texts, so a number in a case is a 1-based position in that list.
 * One test loads the delivered defaults file from the directory in ZV_SOURCE_DIR and checks how
 * its messages are rewritten.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/set_defaults.h"
#include "model/sms_editing.h"
#include "model/text_1251.h"

namespace zv {
namespace {

// Turns UTF-8 literals into the CP1251 bytes that the model stores, so Cyrillic expectations
// compare byte for byte.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

SmsStringRec Text(const std::string& text) {
  SmsStringRec rec;
  rec.Name = text;
  return rec;
}

// Substring n of the result is texts[n-1], and no other field of the configuration is set.
Configuration WithSubstrings(std::initializer_list<const char*> texts) {
  Configuration c;
  for (const char* t : texts) c.SmsSubstringList.push_back(Text(t));
  return c;
}

TEST(SmsEditing, SelfReferenceOfASubstring) {
  const Configuration c = WithSubstrings({"a", "b", "c", "d"});
  struct Case {
    const char* text;
    int index;
    bool refused;
  } cases[] = {
      {"x %s[3] y", 3, true},   {"%d[3]", 3, true},     {"%r[3]", 3, true},
      {"%r[2]", 3, true},        // its restoration variant is substring 3
      {"%r[4]", 3, false},       {"%s[2] %s[4]", 3, false}, {"%s [ 3 ]", 3, true},
      {"%c[3]", 3, false},       {"100%", 3, false},       {"%s[3", 3, false},
  };
  // Editing substring 3 is refused when its text names 3 through %s, %d or %r, including %r[2],
  // whose restoration is 2+1. Spaces inside the brackets still count. %c[3] is a character code,
  // and a lone percent or an unclosed bracket is plain text, so none of these are refused.
  for (const Case& t : cases)
    EXPECT_EQ(SubstringRefersToItself(t.text, t.index, c), t.refused) << t.text;
}

TEST(SmsEditing, CyclesThroughOtherSubstringsAreFound) {
  const Configuration c = WithSubstrings({"%s[2]", "%s[3]", "end", "%s[1]"});
  // References are followed through the current list from the new text, so a cycle counts even
  // when the edited index only leads into it.
  EXPECT_TRUE(SubstringReferenceCycle("%s[1]", 3, c));   // 3 -> 1 -> 2 -> 3
  EXPECT_FALSE(SubstringReferenceCycle("plain", 3, c));
  EXPECT_FALSE(SubstringReferenceCycle("%s[3]", 5, c));  // reaches 3, which ends
  const Configuration loop = WithSubstrings({"%s[2]", "%s[1]", "x"});
  EXPECT_TRUE(SubstringReferenceCycle("%s[1]", 3, loop));  // a cycle it merely reaches
}

TEST(SmsEditing, DeletingASubstringRenumbersEveryReference) {
  const Configuration c = WithSubstrings({"a", "b", "c"});
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"%s[1] %s[2] %s[3]", "%s[1]  %s[2]"},
      {"%r[1] x", " x"},  // its restoration used substring 2
      {"%r[2] %d[ 5 ]", " %d[4]"},
      {"%r[3]", "%r[2]"},
      {"%c[5] 100% %(insEvNum)", "%c[5] 100% %(insEvNum)"},
  };
  // Deleting substring 2 drops every higher reference by one. A reference to 2 itself becomes
  // empty but leaves the spaces around it, and %r[1] vanishes because its restoration is 2. %d[ 5
  // ] comes out in the compact form %d[4]. Character codes, a lone percent and named placeholders
  // stay as they are.
  for (const Case& t : cases) EXPECT_EQ(WithoutSubstring(t.before, 2, c), t.after) << t.before;
}

TEST(SmsEditing, DeletingAMessageRenumbersTheEvents) {
  Configuration c;
  for (int i = 0; i < 4; ++i) c.SmsMessageList.push_back(Text("m" + std::to_string(i + 1)));
  c.EventList.resize(3);
  c.EventList[0].SmsNew() = 1, c.EventList[0].SmsRestore() = 2;
  c.EventList[1].SmsNew() = 3, c.EventList[1].SmsRestore() = 0;
  c.EventList[2].SmsNew() = 2, c.EventList[2].SmsRestore() = 4;
  // Deleting message 2 removes m2. Event references to 2 become 0, higher ones drop by one
  // (SmsRestore 4 becomes 3, SmsNew 3 becomes 2), and 0 and 1 stay.
  DeleteSmsMessage(c, 2);
  ASSERT_EQ(c.SmsMessageList.size(), 3u);
  EXPECT_EQ(c.SmsMessageList[1].Name, "m3");
  EXPECT_EQ(c.EventList[0].SmsNew(), 1);
  EXPECT_EQ(c.EventList[0].SmsRestore(), 0);
  EXPECT_EQ(c.EventList[1].SmsNew(), 2);
  EXPECT_EQ(c.EventList[2].SmsNew(), 0);
  EXPECT_EQ(c.EventList[2].SmsRestore(), 3);
  // Numbers outside 1..size leave the list unchanged, as the size checked afterwards shows.
  DeleteSmsMessage(c, 9);  // no such message
  DeleteSmsMessage(c, 0);
  EXPECT_EQ(c.SmsMessageList.size(), 3u);
}

TEST(SmsEditing, DeliveredDefaultsAfterDeletingSubstring2) {
  const char* source = std::getenv("ZV_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "ZV_SOURCE_DIR is set by ctest";
  Configuration c;
  SetDefaults(c, DefaultsFile(std::string(source) + "/data/ZavIved.ini"));
  ASSERT_GE(c.SmsMessageList.size(), 16u);
  ASSERT_EQ(c.SmsMessageList[2].Name, Cp("Вскрытие корпуса: %r[1] %s[8]"));
  ASSERT_EQ(c.SmsMessageList[15].Name, Cp("%s[7]: %r[1] %s[8]"));
  // Message 3 loses %r[1] because its restoration is substring 2, and %s[8] becomes %s[7]. Message
  // 16 also has its %s[7] shifted to %s[6].
  DeleteSmsSubstring(c, 2);
  EXPECT_EQ(c.SmsMessageList[2].Name, Cp("Вскрытие корпуса:  %s[7]"));
  EXPECT_EQ(c.SmsMessageList[15].Name, Cp("%s[6]:  %s[7]"));
}

TEST(SmsEditing, LengthCounterNamesTheLimit) {
  // The counter reads length:limit. The limit is 160 for text without Cyrillic letters and 70 once
  // one appears, e.g. ж or Ё. The bytes 0x98 and 0xA0 are not letters and keep 160.
  EXPECT_EQ(SmsLengthCounter(""), "0:160");
  EXPECT_EQ(SmsLengthCounter("abc"), "3:160");
  EXPECT_EQ(SmsLengthCounter(Cp("abcж")), "4:70");
  EXPECT_EQ(SmsLengthCounter(Cp("Ё")), "1:70");
  EXPECT_EQ(SmsLengthCounter("\x98\xA0"), "2:160");  // no letters
  // SmsTooLong uses the same limit, so 160 a's fit, and one ж plus 69 a's (70 in all) fits.
  EXPECT_FALSE(SmsTooLong(std::string(160, 'a')));
  EXPECT_TRUE(SmsTooLong(std::string(161, 'a')));
  EXPECT_FALSE(SmsTooLong(Cp("ж") + std::string(69, 'a')));
  EXPECT_TRUE(SmsTooLong(Cp("ж") + std::string(70, 'a')));
}

TEST(SmsEditing, ListLimitsOfTheDevice) {
  // Lists exactly at kMaxSmsMessages and kMaxSmsSubstrings pass, and one more entry in either list
  // fails.
  Configuration c;
  c.SmsMessageList.resize(kMaxSmsMessages);
  c.SmsSubstringList.resize(kMaxSmsSubstrings);
  EXPECT_FALSE(SmsListsTooLong(c));
  c.SmsMessageList.emplace_back();
  EXPECT_TRUE(SmsListsTooLong(c));
  c.SmsMessageList.pop_back();
  c.SmsSubstringList.emplace_back();
  EXPECT_TRUE(SmsListsTooLong(c));
}

}  // namespace
}  // namespace zv
