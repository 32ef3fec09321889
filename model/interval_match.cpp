/*
 * Resolves interval tables and their texts, which IntervalTableList and IntervalTextList hold at
 * the same indexes. The readers clamp counts to kMaxIntervals and answer 0 or empty for missing
 * indexes. MatchIntervalTable reuses an equal table, else appends one with generated texts so both
 * lists grow together.
 */
#include "model/interval_match.h"

#include <algorithm>

#include "model/code_text.h"
#include "model/period.h"
#include "model/text_1251.h"

namespace zv {
namespace {

bool SameIntervals(const IntervalTableRec& a, const IntervalTableRec& b) {
  // Different counts differ at once; equal counts are clamped so the loop stays inside the
  // interval arrays.
  if (a.Count() != b.Count()) return false;
  int count = std::clamp(a.Count(), 0, int(IntervalTableRec::kMaxIntervals));
  for (int n = 0; n < count; ++n)
    if (a.Low(n) != b.Low(n) || a.Width(n) != b.Width(n)) return false;
  return true;
}

}  // namespace

int IntervalCount(const Configuration& c, int t) {
  if (t < 0 || size_t(t) >= c.IntervalTableList.size()) return 0;
  return std::clamp<int32_t>(c.IntervalTableList[size_t(t)].Count(), 0, IntervalTableRec::kMaxIntervals);
}

bool IntervalTableExists(const Configuration& c, int t) {
  return t >= 0 && size_t(t) < c.IntervalTableList.size() && size_t(t) < c.IntervalTextList.size();
}

std::string DefaultIntervalName(int n) { return Utf8ToCp1251("Интервал ") + std::to_string(n); }

LoopKind LoopKindOf(uint8_t loopFlags) {
  // Fire is tested first, so flags 0x11 give Fire.
  if (loopFlags & 0x01) return LoopKind::Fire;
  if (loopFlags & 0x10) return LoopKind::Control;
  return LoopKind::Guard;
}

std::string IntervalText(const Configuration& c, int t, LoopKind kind, int n, bool code) {
  if (t < 0 || size_t(t) >= c.IntervalTextList.size() || n < 0 ||
      n >= IntervalTableRec::kMaxIntervals)
    return {};
  const IntervalTextRec& text = c.IntervalTextList[size_t(t)];
  return (code ? text.Codes : text.Names)[size_t(n)][size_t(kind)];
}

int MatchIntervalTable(Configuration& c, const IntervalTableRec& table, int position) {
  // Position 0 answers entry 0 without comparing, even when the tables differ.
  if (position == 0) return 0;
  auto& tables = c.IntervalTableList;
  if (position > 0 && size_t(position) < tables.size() && SameIntervals(tables[size_t(position)], table))
    return position;
  // With no match at position, the first equal entry in list order wins, which may be entry 0.
  for (size_t i = 0; i < tables.size(); ++i)
    if (SameIntervals(tables[i], table)) return int(i);

  IntervalTableRec added = table;
  added.Name.clear();
  added.Kind() = 1;
  int count = std::clamp(added.Count(), 0, int(IntervalTableRec::kMaxIntervals));
  IntervalTextRec text;
  text.Flags = 0x56;  // guard and control names, may be chosen, highlighted
  // A table of n intervals is described as n-1 intervals: 4 intervals give FormatPeriod(3).
  text.Description = Utf8ToCp1251(FormatPeriod(std::max(count - 1, 0), PeriodUnit::Intervals));
  static const std::string kNormal = Utf8ToCp1251("норма");
  for (int n = 0; n < count; ++n)
    for (int kind = 0; kind < IntervalTextRec::kKinds; ++kind) {
      // Interval 0 is named "норма" for every kind and its code is left as the new record holds
      // it; later intervals get numbered names and the blank code.
      if (n == 0) {
        text.Names[0][size_t(kind)] = kNormal;
      } else {
        text.Names[size_t(n)][size_t(kind)] = DefaultIntervalName(n);
        text.Codes[size_t(n)][size_t(kind)] = kBlankIntervalCode;
      }
    }
  tables.push_back(added);
  // The text list runs parallel to the tables; keep it so even if it was short.
  c.IntervalTextList.resize(tables.size() - 1);
  c.IntervalTextList.push_back(text);
  return int(tables.size() - 1);
}

}  // namespace zv
