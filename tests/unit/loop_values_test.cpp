/*
 * Checks the conversions between typed text and stored bytes for loop settings. Each Parse
 * function returns the byte to store, or nullopt to leave the stored value as it is, and the
 * matching Text function renders a stored byte back. Stored maps nullopt to kKept so that every
 * expected result fits in one int column.
 */
#include <gtest/gtest.h>

#include "model/loop_values.h"

namespace zv {
namespace {

constexpr int kKept = -1;  // the text leaves the stored value

int Stored(std::optional<uint8_t> v) { return v ? int(*v) : kKept; }

TEST(LoopValues, ReactionTime) {
  // Reaction time is stored in tens of milliseconds with a floor of 1: "400 мс." gives 40,
  // anything up to 10 gives 1, and 2549 gives 254. Values of 2550 and above, empty text, text with
  // no digits and a number too long to hold are all refused. A leading space is skipped.
  const struct { const char* Text; int Stored; } cases[] = {
      {"0", 1},     {"5", 1},       {"9", 1},        {"10", 1},    {"400 мс.", 40},
      {"60 мс.", 6}, {"2549", 254}, {"2550", kKept}, {"5000", kKept}, {"", kKept},
      {"мс", kKept}, {" 750", 75},  {"99999999999999999999", kKept}};
  for (const auto& c : cases) EXPECT_EQ(Stored(ParseReactionTime(c.Text)), c.Stored) << c.Text;
  // Rendering multiplies by ten, so 6 is shown as 60 мс. and the floor value 1 as 10 мс.
  EXPECT_EQ(ReactionTimeText(6), "60 мс.");
  EXPECT_EQ(ReactionTimeText(1), "10 мс.");
}

TEST(LoopValues, Delays) {
  // Delays are whole seconds from 1 to 255, so 0 and 256 are refused; a unit word after the number
  // does not stop parsing.
  const struct { const char* Text; int Stored; } cases[] = {
      {"12", 12},   {"1 секунда", 1}, {"255", 255},  {"256", kKept},
      {"300", kKept}, {"0", kKept},   {"abc", kKept}, {"120 секунд", 120}};
  for (const auto& c : cases) EXPECT_EQ(Stored(ParseDelay(c.Text)), c.Stored) << c.Text;
  // The unit word takes the plural form that fits the count, as these three lines show.
  EXPECT_EQ(DelayText(12), "12 секунд");
  EXPECT_EQ(DelayText(1), "1 секунда");
  EXPECT_EQ(DelayText(2), "2 секунды");
}

TEST(LoopValues, LatchAndRearmTexts) {
  // Shown is what LatchText renders back from the parsed code. For example, 100 minutes is cut to
  // code 253 and then reads as 62 minutes. "до сн" is enough for code 255, and a Latin c in the
  // seconds word is accepted.
  const struct { const char* Text; LatchKind Kind; int Stored; const char* Shown; } cases[] = {
      {"на 5 сек", LatchKind::Latch, 68, " на 5 сек"},
      {"на 30 cек", LatchKind::Latch, 93, " на 30 сек"},  // Latin c
      {"на 2 мин", LatchKind::Latch, 193, " на 2 мин"},
      {"до сн", LatchKind::Latch, 255, "до снятия"},
      {"до снятия", LatchKind::Latch, 255, "до снятия"},
      {"нет", LatchKind::Latch, 0, "нет"},
      {"100 мин", LatchKind::Latch, 253, " на 62 мин"},
      {"0 мин", LatchKind::Latch, 0, "нет"},
      {"откл", LatchKind::Rearm, 0, "отключено"},
      {"через 30 cек", LatchKind::Rearm, 93, "30 сек"},
      {"через 15 мин", LatchKind::Rearm, 206, "15 мин"},
      {"Нет", LatchKind::Latch, kKept, ""},  // keywords are case-sensitive
      {"xyz", LatchKind::Latch, kKept, ""},
      {"", LatchKind::Rearm, kKept, ""},
  };
  for (const auto& c : cases) {
    const auto code = ParseLatchText(c.Text, c.Kind);
    EXPECT_EQ(Stored(code), c.Stored) << c.Text;
    // Only codes that parsed are rendered back, so Shown is not checked for refused texts.
    if (code) {
      EXPECT_EQ(LatchText(*code, c.Kind), c.Shown) << c.Text;
    }
  }
  EXPECT_EQ(LatchText(255, LatchKind::Latch), "до снятия");
  EXPECT_EQ(LatchText(0, LatchKind::Rearm), "отключено");
}

}  // namespace
}  // namespace zv
