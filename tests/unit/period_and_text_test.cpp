/*
 * Checks three things. FormatPeriod writes a count with the Russian plural form of its unit, and
 * FormatPeriodCode unpacks a period byte into such a text. The converters between UTF-8 and
 * Windows-1251 come in a lossy form that writes '?' and an exact form that refuses lossy input,
 * and a round trip over every nonzero byte is also checked.
 */
#include <gtest/gtest.h>

#include "model/period.h"
#include "model/text_1251.h"

namespace zv {
namespace {

struct PeriodCase {
  int Count;
  PeriodUnit Unit;
  const char* Text;
};

TEST(FormatPeriod, UsesTheRussianPluralOfTheLastDigits) {
  // The form follows the last two digits. A count ending in 1, but not 11, takes the singular
  // form; one ending in 2 to 4, but not 12 to 14, takes the few form; all others take the many
  // form. So 101 gives минута and 111 gives минут. A count of 0 reads as "нет" for every unit.
  const PeriodCase cases[] = {
      {0, PeriodUnit::Minutes, "нет"},         {1, PeriodUnit::Minutes, "1 минута"},
      {2, PeriodUnit::Minutes, "2 минуты"},    {4, PeriodUnit::Minutes, "4 минуты"},
      {5, PeriodUnit::Minutes, "5 минут"},     {10, PeriodUnit::Minutes, "10 минут"},
      {11, PeriodUnit::Minutes, "11 минут"},   {12, PeriodUnit::Minutes, "12 минут"},
      {13, PeriodUnit::Minutes, "13 минут"},   {14, PeriodUnit::Minutes, "14 минут"},
      {21, PeriodUnit::Minutes, "21 минута"},  {22, PeriodUnit::Minutes, "22 минуты"},
      {101, PeriodUnit::Minutes, "101 минута"}, {111, PeriodUnit::Minutes, "111 минут"},
      {112, PeriodUnit::Minutes, "112 минут"}, {127, PeriodUnit::Minutes, "127 минут"},
      {1, PeriodUnit::Hours, "1 час"},         {3, PeriodUnit::Hours, "3 часа"},
      {11, PeriodUnit::Hours, "11 часов"},     {24, PeriodUnit::Hours, "24 часа"},
      {25, PeriodUnit::Hours, "25 часов"},     {1, PeriodUnit::Seconds, "1 секунда"},
      {2, PeriodUnit::Seconds, "2 секунды"},   {30, PeriodUnit::Seconds, "30 секунд"},
      {31, PeriodUnit::Seconds, "31 секунда"}, {1, PeriodUnit::Intervals, "1 интервал"},
      {3, PeriodUnit::Intervals, "3 интервала"}, {5, PeriodUnit::Intervals, "5 интервалов"},
      {7, PeriodUnit::Intervals, "7 интервалов"}, {0, PeriodUnit::Intervals, "нет"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatPeriod(c.Count, c.Unit), c.Text) << c.Count << " unit " << int(c.Unit);
}

TEST(FormatPeriodCode, Bit7SelectsHours) {
  // Bit 7 selects hours and the low seven bits hold the count: 0x81 is 1 hour and 0x8C is 12
  // hours.
  EXPECT_EQ(FormatPeriodCode(0x81), "1 час");
  EXPECT_EQ(FormatPeriodCode(0x02), "2 минуты");
  EXPECT_EQ(FormatPeriodCode(12), "12 минут");
  EXPECT_EQ(FormatPeriodCode(0), "нет");
  EXPECT_EQ(FormatPeriodCode(0x8C), "12 часов");
  EXPECT_EQ(FormatPeriodCode(30), "30 минут");
  EXPECT_EQ(FormatPeriodCode(0x80), "нет");  // hours with a count of 0 is still off
}

TEST(Text1251, ConvertsCyrillicAndSigns) {
  // Each Cyrillic letter and each listed sign becomes a single byte, and ASCII passes through
  // unchanged.
  EXPECT_EQ(Utf8ToCp1251("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(Utf8ToCp1251("Ёё№€—«»"), "\xA8\xB8\xB9\x88\x97\xAB\xBB");
  EXPECT_EQ(Utf8ToCp1251("abc 123"), "abc 123");
  EXPECT_EQ(Cp1251ToUtf8("\xDF\xE0\xFF\xC0"), "ЯаяА");
  EXPECT_EQ(Cp1251ToUtf8("\xB9 \xA5\xB4"), "№ Ґґ");
}

TEST(Text1251, UnknownCharactersAndBrokenSequencesBecomeQuestionMarks) {
  // A character with no single-byte form becomes one '?', not one per byte of its UTF-8 sequence;
  // this holds for the four-byte emoji too.
  EXPECT_EQ(Utf8ToCp1251("a中b"), "a?b");
  EXPECT_EQ(Utf8ToCp1251("😀"), "?");
  EXPECT_EQ(Utf8ToCp1251("x\xFFy"), "x?y");         // invalid lead byte
  EXPECT_EQ(Utf8ToCp1251("x\xD0"), "x?");           // sequence cut at the end
  // A lead byte followed by ASCII gives one '?', and the ASCII byte is still read as itself rather
  // than swallowed.
  EXPECT_EQ(Utf8ToCp1251("\xD0" "a"), "?a");         // continuation missing
  // Overlong forms are not characters, whatever they would decode to.
  EXPECT_EQ(Utf8ToCp1251("x\xC0\xAFy"), "x?y");
  EXPECT_EQ(Utf8ToCp1251("x\xC0\x80y"), "x?y");
  EXPECT_EQ(Utf8ToCp1251("\xC1\x81"), "?");
  EXPECT_EQ(Utf8ToCp1251("\xE0\x81\x81"), "?");
  EXPECT_EQ(Utf8ToCp1251("\xE0\x90\xAF"), "?");  // "Я" in three bytes
  EXPECT_EQ(Utf8ToCp1251("\xF0\x80\x90\xAF"), "?");
  EXPECT_EQ(Utf8ToCp1251("\xC2\xA0\xD0\xAF"), "\xA0\xDF");  // the shortest forms still count
}

TEST(Text1251, ExactConversionRefusesWhatWouldBecomeAQuestionMark) {
  // When nothing is lost, Exact returns the same bytes as the lossy form, so a literal '?' in the
  // input is not taken for a lost character.
  EXPECT_EQ(Utf8ToCp1251Exact("Тест ?*#"), Utf8ToCp1251("Тест ?*#"));  // a real '?' is kept
  // Each input hits a different failure: an unmapped character, a four-byte character, an invalid
  // byte, a cut sequence and an overlong form.
  for (const char* lossy : {"a中b", "😀", "x\xFFy", "x\xD0", "x\xC0\xAFy"})
    EXPECT_FALSE(Utf8ToCp1251Exact(lossy).has_value()) << lossy;
}

TEST(Text1251, EveryByteSurvivesARoundTrip) {
  std::string all;
  // The string holds bytes 1 to 255 once each, so every such byte must decode to UTF-8 and encode
  // back to itself.
  for (int b = 1; b < 256; ++b) all += char(b);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

}  // namespace
}  // namespace zv
