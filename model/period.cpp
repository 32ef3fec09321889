/*
 * Builds Russian period texts, choosing the unit word from the count's last two digits.
 */
#include "model/period.h"

namespace zv {
namespace {

// Unit words for counts ending in 1, in 2..4, and in 0 or 5..9 (teens included).
struct UnitWords {
  const char* One;
  const char* Few;
  const char* Many;
};

UnitWords WordsOf(PeriodUnit unit) {
  switch (unit) {
    case PeriodUnit::Hours: return {" час", " часа", " часов"};
    case PeriodUnit::Seconds: return {" секунда", " секунды", " секунд"};
    case PeriodUnit::Intervals: return {" интервал", " интервала", " интервалов"};
    case PeriodUnit::Minutes: break;
  }
  // Minutes, and any value outside the enum, use these words.
  return {" минута", " минуты", " минут"};
}

}  // namespace

std::string FormatPeriod(int count, PeriodUnit unit) {
  if (count == 0) return "нет";
  const UnitWords words = WordsOf(unit);
  const int lastTwo = (count < 0 ? -count : count) % 100;
  // Example: 21 gives "21 минута", 23 gives "23 минуты", and 112 has lastTwo 12, a teen, so "112
  // минут".
  const int last = (lastTwo >= 11 && lastTwo <= 19) ? 0 : lastTwo % 10;
  const char* word = last == 1 ? words.One : (last >= 2 && last <= 4) ? words.Few : words.Many;
  return std::to_string(count) + word;
}

std::string FormatPeriodCode(uint8_t code) {
  // Example: 0x85 gives "5 часов"; 0x80 and 0 both give "нет".
  return FormatPeriod(code & 0x7F, (code & 0x80) ? PeriodUnit::Hours : PeriodUnit::Minutes);
}

}  // namespace zv
