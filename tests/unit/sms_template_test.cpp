#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/configuration.h"
#include "model/default_sms.h"
#include "model/defaults_file.h"
#include "model/sms_device_list.h"
#include "model/sms_template.h"
#include "model/text_1251.h"

namespace zv {
namespace {

using Bytes = std::vector<uint8_t>;

std::string W(const std::string& utf8) { return Utf8ToCp1251(utf8); }

SmsStringRec Rec(const std::string& text) {
  SmsStringRec r;
  r.Name = text;
  return r;
}

// The ints narrow to uint8_t, so the literals must stay within 0..255.
Bytes B(std::initializer_list<int> values) { return Bytes(values.begin(), values.end()); }

Bytes Concat(const Bytes& a, const std::string& text, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Substring i gets the text subi. Each code in definedCodes becomes a code define named {code N},
// which the preview test expects to see.
Configuration WithSubstrings(int count, std::vector<int> definedCodes = {}) {
  Configuration c;
  for (int i = 1; i <= count; ++i) {
    SmsStringRec r;
    r.Name = "sub" + std::to_string(i);
    c.SmsSubstringList.push_back(r);
  }
  for (int code : definedCodes) {
    CodeDefineRec d;
    d.Code() = code;
    d.Name = "{code " + std::to_string(code) + "}";
    c.CodeDefineList.push_back(d);
  }
  return c;
}

// The device form of one template, as the list packer writes it after the identifier.
Bytes Entry(const std::string& text, const Configuration& c) {
  return TemplateEntryBytes(CompileTemplate(text, c));
}

// --- The documented examples -------------------------------------------------------------

struct ExampleCase {
  const char* what;
  std::string text;
  // How many substrings the configuration holds. A reference above this count compiles to nothing.
  int substrings;
  std::vector<int> definedCodes;
  // Output of CompileTemplate, before the entry step adds the mark or rewrites bytes as character
  // codes.
  Bytes compiled;
  Bytes entry;           // after the identifier in the device list
  std::string readBack;  // DecompileTemplate of the entry
};

// Worked cases: %s[3] compiles to 128 and then 3+79=82. With only two substrings the same text
// compiles to the end byte alone and reads back empty. Compiling keeps %c[254] as 136,254, and the
// entry puts the mark 138 in front. The CP1251 byte of я is 0xFF, the end byte itself, so
// compiling leaves 'a',0xFF,0xFF, while the entry writes the letter as 136,254 after the mark.
// Read-back uses the table spelling: capitals and a prefix inside the parentheses are dropped, and
// %(insNumM) comes back as %(insNumm).
TEST(SmsTemplateExamples, CompilePackAndReadBack) {
  const std::string ya = W("я");
  const std::vector<ExampleCase> cases = {
      {"answer template", "%(insCmd): Ok;", 0, {}, Concat(B({139}), ": Ok;", B({0xFF})),
       Concat(B({139}), ": Ok;", B({0xFF})), "%(insCmd): Ok;"},
      {"header template", "<%(insNumM),%(insNumC)>", 0, {},
       B({'<', 140, ',', 141, '>', 0xFF}), B({'<', 140, ',', 141, '>', 0xFF}),
       "<%(insNumm),%(insNumc)>"},
      {"substring 3 of 3", "%s[3]", 3, {}, B({128, 82, 0xFF}), B({128, 82, 0xFF}), "%s[3]"},
      {"substring 3 of 2", "%s[3]", 2, {}, B({0xFF}), B({0xFF}), ""},
      {"character code 254", "%c[254]", 0, {}, B({136, 254, 0xFF}), B({138, 136, 254, 0xFF}), ya},
      {"plain letter я", "a" + ya, 0, {}, B({'a', 0xFF, 0xFF}), B({138, 'a', 136, 254, 0xFF}),
       "a" + ya},
      {"percent at the end", "50%", 0, {}, Concat({}, "50%", B({0xFF})),
       Concat({}, "50%", B({0xFF})), "50%"},
      {"percent before another letter", "%x[1]", 1, {}, Concat({}, "%x[1]", B({0xFF})),
       Concat({}, "%x[1]", B({0xFF})), "%x[1]"},
      {"number 0", "%s[0]", 3, {}, Concat({}, "%s[0]", B({0xFF})),
       Concat({}, "%s[0]", B({0xFF})), "%s[0]"},
      {"name in capitals", "%(INSEVZONE)", 0, {}, B({130, 0xFF}), B({130, 0xFF}),
       "%(insEvZone)"},
      {"prefix before the keyword", "%(myInsHours)h", 0, {}, B({133, 'h', 0xFF}),
       B({133, 'h', 0xFF}), "%(insHours)h"},
      {"defined code 160", "%(c_160)abc", 0, {160}, B({160, 'a', 'b', 'c', 0xFF}),
       B({160, 'a', 'b', 'c', 0xFF}), "%(c_160)abc"},
  };
  // All three stages run on one configuration, so a failure names the stage that broke.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const Configuration c = WithSubstrings(k.substrings, k.definedCodes);
    EXPECT_EQ(CompileTemplate(k.text, c), k.compiled);
    EXPECT_EQ(Entry(k.text, c), k.entry);
    EXPECT_EQ(DecompileTemplate(k.entry, c), k.readBack);
  }
}

// --- Placeholder forms ---------------------------------------------------------------------

struct ParseCase {
  const char* after;  // text after the "%"
  int code;
  int number;
  size_t length;  // 0 = invalid
  // True only when the code came from a c_N define in the code define list.
  bool defined = false;
};

// Keywords match in any case and ignore spaces, and the first table keyword found inside the
// parentheses wins. c_N matches only a defined code. A bracket form needs a kind letter (s 128, r
// 132, c 136, d 142); of several letters the last counts, and a letter before '(' is ignored.
// Digits end at the first non-digit, and the form runs through ']'. Length counts through ')' or
// ']' but not past it, so " s [ 1 2 ] " is 10. s[175] and c[254] are the highest accepted. Zero,
// missing or overflowing digits are invalid.
TEST(ParsePlaceholder, EveryFormAndItsLimits) {
  const Configuration c = WithSubstrings(0, {160, 200});
  const std::vector<ParseCase> cases = {
      {"(insEvNum)rest", 129, 0, 10},
      {" ( ins Ev Zone ) ", 130, 0, 16},
      {"(insevpart)", 131, 0, 11},
      {"(inshours)", 133, 0, 10},
      {"(insmin)", 134, 0, 8},
      {"(inssec)", 135, 0, 8},
      {"(insevDestOk)", 137, 0, 13},  // the keyword matches whatever the case
      {"(UCS2)", 138, 0, 6},
      {"(insCmd)", 139, 0, 8},
      {"(insNumM)", 140, 0, 9},
      {"(insNumC)", 141, 0, 9},
      {"(insNumDest)", 143, 0, 12},
      {"(prfHSRL)", 144, 0, 9},
      {"(prfUser)", 145, 0, 9},
      {"(prfDest)", 146, 0, 9},
      {"(prfCommn)", 147, 0, 10},
      {"(inscHours)", 148, 0, 11},
      {"(inscMin)", 149, 0, 9},
      {"(inscSec)", 150, 0, 9},
      {"(insEvNumAndInsCmd)", 129, 0, 19},  // the first keyword of the table wins
      {"(insCmdUcs2)", 138, 0, 12},
      {"(c_160)", 160, 0, 7, true},
      {"(my c_200 code)", 200, 0, 15, true},
      {"(c_161)", 0, 0, 0},  // not defined
      {"(nothing)", 0, 0, 0},
      {"(insCmd", 0, 0, 0},  // no ")"
      {"s[3]", 128, 3, 4},
      {"d[12]", 142, 12, 5},
      {"r[1]", 132, 1, 4},
      {"c[65]", 136, 65, 5},
      {" s [ 1 2 ] ", 128, 12, 10},
      {"sdr[4]", 132, 4, 6},  // the last letter counts
      {"s[7abc]", 128, 7, 7},
      {"s(insCmd)", 139, 0, 9},
      {"s[175]", 128, 175, 6},
      {"s[176]", 0, 0, 0},  // n + 79 would be the entry's end byte
      {"r[99999999999999999999]", 0, 0, 0},
      {"c[254]", 136, 254, 6},
      {"c[255]", 0, 0, 0},
      {"s[0]", 0, 0, 0},
      {"s[]", 0, 0, 0},
      {"s[x1]", 0, 0, 0},
      {"s[3", 0, 0, 0},
      {"[3]", 0, 0, 0},  // a number needs a kind letter
      {"x[3]", 0, 0, 0},
      {"", 0, 0, 0},
      {"   ", 0, 0, 0},
      {"s", 0, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.after);
    const Placeholder p = ParsePlaceholder(k.after, c.CodeDefineList);
    EXPECT_EQ(p.Length, k.length);
    // Code, Number and Defined are checked only when Length is nonzero.
    if (k.length == 0) continue;
    EXPECT_EQ(p.Code, k.code);
    EXPECT_EQ(p.Number, k.number);
    EXPECT_EQ(p.Defined, k.defined);
  }
}

TEST(CompileTemplate, ReferencesOutsideTheDeviceRangeStayText) {
  const Configuration c = WithSubstrings(200);
  // With 200 substrings, 175 is the last one that compiles (175+79=254). 176 would give 0xFF, so
  // it stays literal text, as does c[255].
  EXPECT_EQ(CompileTemplate("%s[175]", c), B({128, 254, 0xFF}));
  EXPECT_EQ(CompileTemplate("%s[176]", c), Concat({}, "%s[176]", B({0xFF})));
  EXPECT_EQ(CompileTemplate("%c[255]", c), Concat({}, "%c[255]", B({0xFF})));
}

TEST(CompileTemplate, PlainCharactersThatAreDeviceCodesTravelAsCharacterCodes) {
  const Configuration c = WithSubstrings(3);
  // "–" and "„" are the bytes 150 and 132; the device would take them for the current
  // seconds and a relative substring.
  const std::string text = W("a–b„c");
  // Each of the two bytes travels as 136 with an operand one below it (150 gives 149, 132 gives
  // 131), the same shift %c[254] shows for 0xFF. The preview shows the text unchanged, while
  // read-back shows %c forms.
  EXPECT_EQ(CompileTemplate(text, c), B({'a', 136, 149, 'b', 136, 131, 'c', 0xFF}));
  EXPECT_EQ(ExpandTemplate(text, 0, c), text);
  EXPECT_EQ(DecompileTemplate(Entry(text, c), c), "a%c[149]b%c[131]c");
}

TEST(CompileTemplate, LongTemplatesBecomeAnEmptyWellFormedEntry) {
  const Configuration c = WithSubstrings(1);
  const std::string longest(199, 'x');
  // A compiled form holds at most 199 content bytes plus the end byte. Anything longer compiles to
  // the lone end byte, and its preview is the word Error.
  EXPECT_EQ(CompileTemplate(longest, c).size(), 200u);
  EXPECT_EQ(CompileTemplate(longest + "x", c), B({0xFF}));
  EXPECT_EQ(CompileTemplate(std::string(150, 'x') + std::string(60, char(0xFF)), c), B({0xFF}));
  EXPECT_EQ(ExpandTemplate(longest + "x", 0, c), "Error");
  EXPECT_EQ(ExpandTemplate(longest, 0, c), longest);
}

// --- Previews ------------------------------------------------------------------------------

TEST(ExpandTemplate, SampleTexts) {
  // A preview replaces each placeholder with a fixed sample text and expands substrings
  // recursively. The second argument of ExpandTemplate, 0 or 1, picks the new or the restoration
  // variant: for %r[1] that is substring 1 or substring 2.
  Configuration c = WithSubstrings(0, {160});
  c.SmsSubstringList.resize(3);
  c.SmsSubstringList[0].Name = W("Тревога %(insEvZone)");
  c.SmsSubstringList[1].Name = W("Норма");
  c.SmsSubstringList[2].Name = "[%s[1]]";
  struct Case {
    std::string text;
    std::string forNew, forRestore;
  };
  // %c[64] previews as 'A' because the operand is one below the byte, and a missing substring such
  // as 9 expands to nothing. A percent sign without a valid placeholder is kept literally.
  const std::vector<Case> cases = {
      {"%(insEvNum)%(insEvZone)%(insEvPart)", "ccczzzpp", "ccczzzpp"},
      {"%(insHours):%(insMin):%(insSec)", "hh:mm:ss", "hh:mm:ss"},
      {"%(insevDestOk)", "bbbbbbbb", "bbbbbbbb"},
      {"a%(ucs2)b", "ab", "ab"},
      {"%(insCmd) %(insNumM)%(insNumC)%(insNumDest)", "CmdName xxxxn", "CmdName xxxxn"},
      {"%(prfHSRL)%(prfUser)", W("{профиль шлейфов}{профиль пользователей}"),
       W("{профиль шлейфов}{профиль пользователей}")},
      {"%(prfDest)%(prfCommn)", W("{профиль адресатов}{профиль общих настроек}"),
       W("{профиль адресатов}{профиль общих настроек}")},
      {"%(inscHours)%(inscMin)%(inscSec)", "hhmmss", "hhmmss"},
      {"%(c_160)!", "{code 160}!", "{code 160}!"},
      {"%c[64]%c[254]", "A" + W("я"), "A" + W("я")},
      {"%s[1]/%d[2]", W("Тревога zzz/Норма"), W("Тревога zzz/Норма")},
      {"%r[1]", W("Тревога zzz"), W("Норма")},
      {"%r[3]", "[" + W("Тревога zzz") + "]", ""},  // 3 + 1 does not exist
      {"%s[3]", "[" + W("Тревога zzz") + "]", "[" + W("Тревога zzz") + "]"},
      {"%s[9]x", "x", "x"},
      {"%", "%", "%"},
      {"%(unknown)", "%(unknown)", "%(unknown)"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(ExpandTemplate(k.text, 0, c), k.forNew);
    EXPECT_EQ(ExpandTemplate(k.text, 1, c), k.forRestore);
  }
}

TEST(ExpandTemplate, LongSubstringShowsErrorInPlace) {
  Configuration c = WithSubstrings(1);
  c.SmsSubstringList[0].Name = std::string(200, 'x');
  // Only the expansion of the oversized substring turns into Error; the text around it stays.
  EXPECT_EQ(ExpandTemplate("a%s[1]b", 0, c), "aErrorb");
}

TEST(ExpandTemplate, CyclesAndFansEndWithError) {
  Configuration c = WithSubstrings(3);
  c.SmsSubstringList[0].Name = "a%s[2]";
  c.SmsSubstringList[1].Name = "b%s[3]";
  c.SmsSubstringList[2].Name = "c%s[1]";
  // The cycle 1 to 2 to 3 to 1 makes the whole preview Error, whether it is entered by %s or by
  // the restoration of %r.
  EXPECT_EQ(ExpandTemplate("%s[1]", 0, c), "Error");
  EXPECT_EQ(ExpandTemplate("%r[1]", 1, c), "Error");

  // Eight levels of substrings inside substrings are shown; a ninth is not.
  Configuration chain = WithSubstrings(9);
  for (int i = 1; i <= 7; ++i)
    chain.SmsSubstringList[i - 1].Name = std::to_string(i) + "%s[" + std::to_string(i + 1) + "]";
  chain.SmsSubstringList[7].Name = "8";
  EXPECT_EQ(ExpandTemplate("%s[1]", 0, chain), "12345678");
  // Once substring 8 points to a ninth level, the whole preview becomes Error rather than a
  // truncated text.
  chain.SmsSubstringList[7].Name = "8%s[9]";
  chain.SmsSubstringList[8].Name = "9";
  EXPECT_EQ(ExpandTemplate("%s[1]", 0, chain), "Error");

  // No cycle, but every level doubles the work forty-fold.
  Configuration fan = WithSubstrings(8);
  for (int i = 0; i < 8; ++i) {
    std::string text;
    // Substrings 1 to 7 each hold 39 references to the next one, and substring 8 stays empty
    // because of the i < 7 guard.
    for (int k = 0; k < 39 && i < 7; ++k) text += "%s[" + std::to_string(i + 2) + "]";
    fan.SmsSubstringList[i].Name = text;
  }
  EXPECT_EQ(ExpandTemplate("%s[1]", 0, fan), "Error");
}

// --- Reading back --------------------------------------------------------------------------

// The text read back from the device form compiles to the same device bytes.
void ExpectRoundTrip(const std::string& text, const Configuration& c) {
  SCOPED_TRACE(Cp1251ToUtf8(text));
  const Bytes entry = Entry(text, c);
  const std::string readBack = DecompileTemplate(entry, c);
  // Entries are compared instead of texts because read-back rewrites spelling. The second check
  // shows that the read-back text no longer changes when compiled and read again.
  EXPECT_EQ(Entry(readBack, c), entry) << "read back as " << Cp1251ToUtf8(readBack);
  EXPECT_EQ(DecompileTemplate(Entry(readBack, c), c), readBack);
}

TEST(DecompileTemplate, HandMadeTemplatesRoundTrip) {
  // With 175 substrings every reference up to the device limit exists. Defines 151 and 255 add
  // codes near the edges.
  const Configuration c = WithSubstrings(175, {151, 160, 200, 255});
  // The texts include malformed placeholders, bytes the device misreads, missing substrings, a NUL
  // byte inside the text and the longest text that still compiles.
  const std::vector<std::string> texts = {
      "",
      "plain text, 100% sure",
      W("Тревога в зоне %(insEvZone), раздел %(insEvPart), событие %(insEvNum)"),
      "%(insHours):%(insMin):%(insSec) %(inscHours):%(inscMin):%(inscSec)",
      "%(insevDestOk)%(insCmd)%(insNumM)%(insNumC)%(insNumDest)",
      "%(prfHSRL)%(prfUser)%(prfDest)%(prfCommn)",
      "% ( I N S C M D ) and %( x_insnumdest_y )",
      "%s[1]%d[2]%r[3]%s[175]%r[174]",
      "% s [ 4 ] %sd[5] %s[6tail]",
      "%c[1]%c[64]%c[127]%c[200]%c[253]%c[254]",
      W("я%c[254]яя"),
      "%(ucs2)ascii only",
      W("%(ucs2)кириллица"),
      W("кириллица%(ucs2)"),
      "%(c_151)%(c_160)%(c_200)%(c_255)",
      W("Й") + "\xA0%(my c_160)",
      "%s[0]%s[176]%c[255]%q%(%[3]%",
      "%(unterminated %(insCmd",
      W("a–b„c€d‹e"),
      "%s[200]%r[999]",  // not existing: compile to nothing
      std::string("nul\0byte", 8),
      std::string(199, 'z'),
  };
  for (const auto& text : texts) ExpectRoundTrip(text, c);
}

TEST(DecompileTemplate, DeliveredDefaultsRoundTrip) {
  const char* source = std::getenv("ZV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const DefaultsFile defaults(std::string(source) + "/data/ZavIved.ini");
  Configuration c;
  // Code defines are loaded first so that the c_N names in the templates resolve.
  defaults.LoadCodeDefines(c);
  defaults.LoadSmsTemplates(c);
  ASSERT_GE(c.SmsProfileList.size(), 8u);
  size_t count = 0;
  for (const auto* list : {&c.SmsProfileList, &c.SmsSubstringList, &c.SmsMessageList}) {
    for (const auto& rec : *list) {
      ExpectRoundTrip(rec.Name, c);
      ++count;
    }
  }
  // Confirms that the loops visited every record of all three lists.
  EXPECT_EQ(count, c.SmsProfileList.size() + c.SmsSubstringList.size() + c.SmsMessageList.size());
}

TEST(DecompileTemplate, UcsMarkIsToldFromThePlaceholder) {
  const Configuration c;
  // A leading 138 is dropped as the mark only when a Cyrillic byte follows. With only ASCII after
  // it, as a second 138, or when it is not first, it reads as %(ucs2).
  EXPECT_EQ(DecompileTemplate(B({138, 'a', 0xFF}), c), "%(ucs2)a");
  EXPECT_EQ(DecompileTemplate(B({138, 0xE0, 0xFF}), c), W("а"));
  EXPECT_EQ(DecompileTemplate(B({138, 138, 0xE0, 0xFF}), c), W("%(ucs2)а"));
  EXPECT_EQ(DecompileTemplate(B({'a', 138, 0xE0, 0xFF}), c), W("a%(ucs2)а"));
}

TEST(DecompileTemplate, DamagedBytesGiveTextWithoutReadingPastTheEnd) {
  const Configuration c = WithSubstrings(0, {200});
  // Reading stops at the first 0xFF or at the end of the data. An operand code that is last, or
  // whose operand is 0xFF, ends the text. An operand below 80 gives a negative number (10-79=-69).
  // Bytes after a defined code with no end byte are copied as they are.
  EXPECT_EQ(DecompileTemplate(B({}), c), "");
  EXPECT_EQ(DecompileTemplate(B({'a', 128}), c), "a");        // operand missing
  EXPECT_EQ(DecompileTemplate(B({'a', 136, 0xFF, 'b'}), c), "a");  // operand is the end byte
  EXPECT_EQ(DecompileTemplate(B({128, 10, 0xFF}), c), "%s[-69]");
  EXPECT_EQ(DecompileTemplate(B({'x', 200, 201}), c), "x%(c_200)" + std::string(1, char(201)));
  EXPECT_EQ(DecompileTemplate(B({138}), c), "%(ucs2)");
}

// --- The device list -----------------------------------------------------------------------

TEST(PackTemplateList, ThreeListsAreFoundByIdentifierUpToTheEndMarker) {
  // The three lists are packed into one area in order and closed by three 0xFF bytes. Entries
  // placed after that marker must not be found.
  Configuration c = WithSubstrings(0, {151});
  for (const char* t : {"%(prfHSRL)", "%(insCmd): Ok;", "<%(insNumM),%(insNumC)>"})
    c.SmsProfileList.push_back(Rec(t));
  for (const std::string& t : {W("Тревога %s[1]"), std::string(), W("я") + "%r[2]"})
    c.SmsMessageList.push_back(Rec(t));
  for (const std::string& t : {W("зона %(insEvZone)"), std::string("ok"), W("%(c_151)я")})
    c.SmsSubstringList.push_back(Rec(t));

  Bytes area;
  // The last-id argument caps the identifiers a list may use. The return value is the number of
  // bytes appended to the area.
  const size_t profileBytes =
      PackTemplateList(c.SmsProfileList, kSmsProfileFirstId, c, area, kSmsProfileLastId);
  EXPECT_EQ(profileBytes, area.size());
  const size_t messageBytes =
      PackTemplateList(c.SmsMessageList, kSmsMessageFirstId, c, area, kSmsMessageLastId);
  EXPECT_EQ(messageBytes, area.size() - profileBytes);
  PackTemplateList(c.SmsSubstringList, kSmsSubstringFirstId, c, area, kSmsSubstringLastId);
  area.insert(area.end(), {0xFF, 0xFF, 0xFF});
  // Bytes after the end marker are not part of the area.
  area.insert(area.end(), {25, 'x', 0xFF, 81, 'y', 0xFF});

  struct Expected {
    uint8_t id;
    const std::vector<SmsStringRec>* list;
    size_t index;
  };
  const std::vector<Expected> expected = {
      {1, &c.SmsProfileList, 0},   {2, &c.SmsProfileList, 1},   {3, &c.SmsProfileList, 2},
      {20, &c.SmsMessageList, 0},  {21, &c.SmsMessageList, 1},  {22, &c.SmsMessageList, 2},
      {80, &c.SmsSubstringList, 0}, {81, &c.SmsSubstringList, 1}, {82, &c.SmsSubstringList, 2},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(int(e.id));
    // FindTemplate returns the offset just past the identifier. The bytes there equal the entry,
    // and reading from that offset stops at the entry's own end byte.
    const auto pos = FindTemplate(area, e.id);
    ASSERT_TRUE(pos.has_value());
    ASSERT_GE(*pos, 1u);
    EXPECT_EQ(area[*pos - 1], e.id);
    const std::string& text = (*e.list)[e.index].Name;
    EXPECT_EQ(Bytes(area.begin() + *pos, area.begin() + *pos + Entry(text, c).size()),
              Entry(text, c));
    EXPECT_EQ(Entry(DecompileTemplate(std::span(area).subspan(*pos), c), c), Entry(text, c));
  }
  // These ids lie just outside each list's range, or appear only after the end marker.
  for (int id : {4, 19, 23, 25, 83, 0xFF, 0})
    EXPECT_FALSE(FindTemplate(area, uint8_t(id)).has_value()) << id;

  // The message with a Cyrillic byte carries the mark, the others do not.
  EXPECT_EQ(area[*FindTemplate(area, 20)], 138);
  // Profile 2 starts directly with 139 for %(insCmd), and the empty message 21 is only its end
  // byte.
  EXPECT_EQ(area[*FindTemplate(area, 2)], 139);
  EXPECT_EQ(area[*FindTemplate(area, 21)], 0xFF);
}

TEST(PackTemplateList, IdentifiersNeverReachTheEndByte) {
  Configuration c;
  c.SmsSubstringList.resize(200);
  Bytes area;
  PackTemplateList(c.SmsSubstringList, kSmsSubstringFirstId, c, area);
  // Without a last id, identifiers run from kSmsSubstringFirstId up to 0xFE, so the 200 empty
  // two-byte entries are cut at that count. With kSmsSubstringLastId only 170 are written.
  EXPECT_EQ(area.size(), 2u * (0xFE - kSmsSubstringFirstId + 1));
  for (size_t i = 0; i < area.size(); i += 2) EXPECT_NE(area[i], 0xFF);
  area.clear();
  EXPECT_EQ(PackTemplateList(c.SmsSubstringList, kSmsSubstringFirstId, c, area,
                             kSmsSubstringLastId),
            2u * 170);
  // An empty list appends nothing.
  EXPECT_EQ(PackTemplateList({}, 1, c, area), 0u);
}

TEST(PackTemplateList, EveryEntryEndsWithItsOnlyEndByte) {
  Configuration c = WithSubstrings(3, {255});
  for (const std::string& t : {W("яяя"), std::string(250, 'q'), std::string("%(c_255)"),
                               std::string("%c[254]"), W("я%(ucs2)")})
    c.SmsMessageList.push_back(Rec(t));
  Bytes area;
  PackTemplateList(c.SmsMessageList, kSmsMessageFirstId, c, area);
  size_t entries = 0;
  // The count of 0xFF bytes equals the count of entries, so no entry holds 0xFF before its end.
  // This covers я, the defined code 255 and %c[254], and the 250-character text shrinks to an
  // empty entry.
  for (size_t i = 0; i < area.size(); ++i) entries += area[i] == 0xFF;
  EXPECT_EQ(entries, c.SmsMessageList.size());
  EXPECT_EQ(area.back(), 0xFF);
  for (size_t j = 0; j < c.SmsMessageList.size(); ++j)
    EXPECT_TRUE(FindTemplate(area, uint8_t(kSmsMessageFirstId + j)).has_value()) << j;
}

TEST(FindTemplate, EmptyAreasAndDamage) {
  // Three end bytes in a row close the area, two do not. The byte after an end byte is read as an
  // identifier, an unterminated entry hides everything after it, and an identifier found last
  // yields an offset equal to the size.
  EXPECT_FALSE(FindTemplate(B({}), 1).has_value());
  EXPECT_FALSE(FindTemplate(B({0xFF, 0xFF, 0xFF, 1, 'a', 0xFF}), 1).has_value());
  EXPECT_EQ(FindTemplate(B({0xFF, 0xFF, 1, 'a', 0xFF}), 1), 3u);  // two end bytes do not end it
  EXPECT_EQ(FindTemplate(B({2, 'a', 0xFF, 0xFF, 0xFF, 1, 0xFF}), 1), 6u);  // counted afresh
  EXPECT_FALSE(FindTemplate(B({2, 'a', 'b'}), 1).has_value());  // unterminated entry
  EXPECT_EQ(FindTemplate(B({2, 0xFF, 1}), 1), 3u);  // found at the very end: no bytes
  EXPECT_EQ(DecompileTemplate(std::span<const uint8_t>(), Configuration{}), "");
}

// --- The default SMS texts -----------------------------------------------------------------

class LoadDefaultSmsTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, giving each test a fresh directory. TearDown removes it
  // together with its files.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-sms-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Writes the text in CP1251 under the fixed name ZavIved.ini and returns its path.
  std::string Write(const std::string& utf8) {
    const std::string path = (dir_ / "ZavIved.ini").string();
    std::ofstream(path, std::ios::binary) << W(utf8);
    return path;
  }
  std::filesystem::path dir_;
};

// Values are kept in file order regardless of the numbers in their keys: s_2 becomes substring 1,
// which is why %s[1] expands to Норма, and the message whose value is 0 is left out. s_answok
// replaces the built-in profile at index 4, and s_1 is appended after the eight built-ins. Events
// are not touched.
TEST_F(LoadDefaultSmsTest, ReplacesTheSmsListsAndCodesOnly) {
  const DefaultsFile defaults(Write(
      "[CodeDefine]\nc_151={баланс}\nc_152={сигнал}\n"
      "[SmsProfile]\ns_answok=%(insCmd): Да;\ns_1=Профиль\n"
      "[SmsSubString]\ns_2=Норма\n"
      "[SmsString]\ns_1=Тест %(c_152)\ns_3=0\ns_4=Пожар %s[1]\n"));
  Configuration c = WithSubstrings(5, {160});
  c.SmsMessageList.resize(7);
  c.SmsProfileList.resize(30);
  EventRec event;
  event.SmsNew() = 2;
  c.EventList.push_back(event);

  LoadDefaultSms(c, defaults);

  ASSERT_EQ(c.CodeDefineList.size(), 2u);
  EXPECT_EQ(c.CodeDefineList[1].Code(), 152);
  EXPECT_EQ(c.CodeDefineList[1].Name, W("{сигнал}"));
  ASSERT_EQ(c.SmsProfileList.size(), 9u);
  EXPECT_EQ(c.SmsProfileList[4].Name, W("%(insCmd): Да;"));
  EXPECT_EQ(c.SmsProfileList[6].Name, "<%(insNumM),%(insNumC)>");
  EXPECT_EQ(c.SmsProfileList[8].Name, W("Профиль"));
  ASSERT_EQ(c.SmsSubstringList.size(), 1u);
  EXPECT_EQ(c.SmsSubstringList[0].Name, W("Норма"));
  ASSERT_EQ(c.SmsMessageList.size(), 2u);
  EXPECT_EQ(ExpandTemplate(c.SmsMessageList[0].Name, 0, c), W("Тест {сигнал}"));
  EXPECT_EQ(ExpandTemplate(c.SmsMessageList[1].Name, 0, c), W("Пожар Норма"));
  ASSERT_EQ(c.EventList.size(), 1u);
  EXPECT_EQ(c.EventList[0].SmsNew(), 2);
}

// With no file, only the eight built-in profiles remain, and the code defines and the other SMS
// lists are emptied.
TEST_F(LoadDefaultSmsTest, MissingFileGivesTheBuiltInProfilesAndEmptyLists) {
  const DefaultsFile defaults((dir_ / "absent.ini").string());
  Configuration c = WithSubstrings(5, {160});
  c.SmsMessageList.resize(3);
  LoadDefaultSms(c, defaults);
  EXPECT_TRUE(c.CodeDefineList.empty());
  EXPECT_TRUE(c.SmsSubstringList.empty());
  EXPECT_TRUE(c.SmsMessageList.empty());
  ASSERT_EQ(c.SmsProfileList.size(), 8u);
  EXPECT_EQ(c.SmsProfileList[0].Name, "%(prfHSRL)");
  EXPECT_EQ(c.SmsProfileList[7].Name, "<%(inscHours):%(inscMin):%(inscSec)>");
}

}  // namespace
}  // namespace zv
