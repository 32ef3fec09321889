// The report's sections of the pages "Шлейфы" and "Реле".
#include "model/event_layout.h"
#include "model/interval_match.h"
#include "model/loop_events.h"
#include "model/loop_values.h"
#include "model/relay_items.h"
#include "report/report_parts.h"

namespace zv::report_parts {
namespace {

// Loops are shown from 1: k = 2 gives kLoop, then "3", then the text of the loop's kind.
std::string LoopTitle(const Configuration& c, int k) {
  return loop_text::kLoop + std::to_string(k + 1) + LoopKindText(KindOfLoop(c, k));
}

// The loops ticked under "Общие шлейфы": "1, 3".
std::string CommonLoops(uint8_t groups) {
  std::string text;
  for (int loop = 1; loop <= kLoopCount; ++loop) {
    // Loop 1 is the highest of the kLoopCount bits and the last loop is bit 0; with four loops,
    // groups 0b1010 gives "1, 3", and a zero mask gives an empty string.
    if (!(groups & (1u << (kLoopCount - loop)))) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(loop);
  }
  return text;
}

ReportTable LoopFields(const Configuration& c, int k) {
  using namespace loop_text;
  const uint8_t flags = c.General.Params(param::LoopFlags + k);
  const uint8_t groups = c.General.Params(param::LoopGroups + k);
  // Each loop owns two option bytes: the latch at index 2k and the rearm at 2k + 1.
  const std::string latch = LatchText(c.LoopOptions[size_t(2 * k)], LatchKind::Latch);
  Fields f(LoopTitle(c, k));
  switch (KindOfLoop(c, k)) {
    case LoopKind::Guard:
      // The disarm-delay box is bit 3 − k of the same groups byte that CommonLoops reads.
      f.Flags(kGuardFlags, flags)
          .Add(kDisarmDelayOn, YesNo(groups & (1u << (3 - k))))
          .Add(kArmDelay, DelayText(c.General.Params(param::LoopArmDelay + k)))
          .Add(kDisarmDelay, DelayText(c.General.Params(param::LoopDisarmDelay + k)))
          .Add(kCommonLoops, CommonLoops(groups))
          .Add(kRearm, LatchText(c.LoopOptions[size_t(2 * k + 1)], LatchKind::Rearm))
          .Add(kLatch, latch);
      break;
    case LoopKind::Fire:
      f.Flags(kFireFlags, flags);
      break;
    case LoopKind::Control:
      f.Flags(kButtonFlags, flags).Add(kLatch, latch);
      break;
  }
  // Reaction time and intervals are added for every kind, after the kind's own rows.
  f.Add(kReactionTime, ReactionTimeText(c.General.Params(param::LoopReactionTime + k)));
  const int t = c.General.Params(param::LoopIntervalTable + k);
  // A table number that does not name an existing table prints kNoTable instead of a description.
  if (IntervalTableExists(c, t))
    f.Add(kIntervals, Text(c.IntervalTextList[size_t(t)].Description));
  else
    f.Add(kIntervals, kNoTable);
  return f.Take();
}

// The header is always set, but rows are filled only for an existing table; LoopsSection drops the
// table when it has no rows.
ReportTable IntervalTable(const Configuration& c, int k) {
  ReportTable t;
  t.Header = {loop_text::kIntervalKind, loop_text::kIntervalValue};
  const int table = c.General.Params(param::LoopIntervalTable + k);
  if (!IntervalTableExists(c, table)) return t;
  const IntervalTableRec& rec = c.IntervalTableList[size_t(table)];
  const LoopKind kind = KindOfLoop(c, k);
  for (int n = 0; n < IntervalCount(c, table); ++n) {
    // Each row is "low,high" with high = low + width, done in 64 bits: low 100 and width 50 give
    // "100,150".
    const int64_t low = rec.Low(n), high = low + rec.Width(n);
    t.Rows.push_back({Text(IntervalText(c, table, kind, n, false)),
                      std::to_string(low) + "," + std::to_string(high)});
  }
  return t;
}

std::string ReactionText(const Configuration& c, int32_t reaction) {
  // Only the low three bits pick the entry, so 0x0A selects entry 2. The higher bits carry flags
  // such as cyclic, which RelayItemTable reads on its own.
  const size_t entry = size_t(reaction & 7);
  // An entry missing from the list, or at or above kMaxReactions, prints an empty cell.
  if (entry >= c.ReactionList.size() || entry >= size_t(kMaxReactions)) return {};
  return Text(c.ReactionList[entry].Name);
}

ReportTable RelayFields(const Configuration& c, int r) {
  const uint8_t contact = c.General.Params(param::RelayContact + r);
  Fields f(relay_text::kOutputs[r]);
  // Contact value 1 picks item 0 and value 0 picks item 1; any other value maps to −1, which Item
  // turns into an empty cell.
  f.Add(relay_text::kOutputType,
        Item(relay_text::kContactItems, contact == 1 ? 0 : contact == 0 ? 1 : -1))
      .Add(relay_text::kTimeLimit,
           Item(relay_text::kTimeLimitItems, RelayTimeLimitIndex(c.RelayOptions[size_t(r)])));
  return f.Take();
}

ReportTable RelayItemTable(const Configuration& c, int r) {
  using namespace relay_text;
  ReportTable t;
  t.Header = {"Узел", "Событие", Label(kReaction), kPriority, kCyclic.Caption, kNoStopCheck.Caption};
  // Rows run node by node, and within a node in the order RelayItems returns them.
  for (int node = 0; node < kRelayNodes; ++node)
    for (const RelayItemRec& item : c.RelayItems(r, node)) {
      const int32_t reaction = item.Reaction(), priority = item.Priority();
      t.Rows.push_back({RelayNodeText(c, node), EventTypeText(c, node, item.EventType()),
                        ReactionText(c, reaction),
                        priority >= 0 && priority <= kMaxPriority ? std::to_string(priority) : "",
                        Plus(reaction & (1 << kCyclic.Bit)), Plus(reaction & (1 << kNoStopCheck.Bit))});
    }
  return t;
}

}  // namespace

ReportSection LoopsSection(const Configuration& c) {
  ReportSection s{"Шлейфы", {}};
  for (int k = 0; k < kLoopCount; ++k) {
    s.Tables.push_back(LoopFields(c, k));
    // Each loop contributes its fields table, followed by its interval table only when that table
    // has rows.
    if (ReportTable intervals = IntervalTable(c, k); !intervals.Rows.empty())
      s.Tables.push_back(std::move(intervals));
  }
  return s;
}

ReportSection RelaysSection(const Configuration& c) {
  ReportSection s{"Реле", {}};
  for (int r = 0; r < kRelayCount; ++r) {
    s.Tables.push_back(RelayFields(c, r));
    if (ReportTable items = RelayItemTable(c, r); !items.Rows.empty()) s.Tables.push_back(std::move(items));
  }
  return s;
}

}  // namespace zv::report_parts
