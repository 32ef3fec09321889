/*
 * Keeps each loop's events in EventList in step with its kind and interval table. A loop points at
 * the list through byte slot numbers in the general parameters: a main slot, which renumbering
 * leaves alone while it is 0, and the first slot of a sub-event block whose end LoopBlockSize
 * finds from the other references. Time events also point at slots, so RemoveSlot and InsertSlot
 * renumber every reference. Each change runs in the same order: ShrinkLoopEvents against the table
 * still stored, then the new parameters, then GrowLoopEvents and RefillLoopEvents against the new
 * table.
 */
#include "model/loop_events.h"

#include <algorithm>

#include "model/code_text.h"
#include "model/text_1251.h"
#include "model/time_events.h"

namespace zv {
namespace {

constexpr int kBaseBlock = 3;  // sub-event slots every loop holds, whatever its table
constexpr int kMaxSlot = 255;  // slot numbers are bytes

// Writable references to the slot bytes, used by the renumbering; the ...Of readers below widen
// the byte to int for comparisons.
uint8_t& MainSlot(Configuration& c, int k) { return c.General.Params(param::LoopMainSlot + k); }
uint8_t& SubSlot(Configuration& c, int k) { return c.General.Params(param::LoopSubSlot + k); }
int SubSlotOf(const Configuration& c, int k) { return c.General.Params(param::LoopSubSlot + k); }
int MainSlotOf(const Configuration& c, int k) { return c.General.Params(param::LoopMainSlot + k); }
int TableOf(const Configuration& c, int k) { return c.General.Params(param::LoopIntervalTable + k); }

// Removes the event at `slot`; later slots and time events move up, time events of the
// removed event go with it.
void RemoveSlot(Configuration& c, int slot) {
  // Callers must pass a slot inside the list; the erase does not check it.
  c.EventList.erase(c.EventList.begin() + slot);
  for (int i = 0; i < kLoopCount; ++i) {
    // A sub slot equal to `slot` stays, so that loop's block now starts at the event that moved up
    // into it.
    if (SubSlot(c, i) > slot) --SubSlot(c, i);
    if (MainSlot(c, i) != 0 && MainSlot(c, i) > slot) --MainSlot(c, i);
  }
  // Time events of the removed slot are cleared before renumbering; the other way round, those
  // aimed at slot + 1 would first move onto `slot` and be cleared too.
  ClearTimesOf(c.TimeEventList, slot);
  for (TimeEventRec& t : c.TimeEventList)
    if (t.TargetEvent() > slot) --t.TargetEvent();
}

// Inserts an empty event at `slot`; every slot and time event at or after it moves down.
// False (and nothing changed) when a slot number would no longer fit its byte.
bool InsertSlot(Configuration& c, int slot) {
  // `slot` may equal the list size, which appends.
  if (slot < 0 || size_t(slot) > c.EventList.size() || slot > kMaxSlot) return false;
  // Every reference is checked before anything changes: one at or after `slot` already at 255
  // would wrap to 0 on ++. For example, a sub slot of 255 and an insertion at 10 give false.
  for (int i = 0; i < kLoopCount; ++i)
    if ((SubSlot(c, i) >= slot && SubSlot(c, i) == kMaxSlot) ||
        (MainSlot(c, i) != 0 && MainSlot(c, i) >= slot && MainSlot(c, i) == kMaxSlot))
      return false;
  c.EventList.insert(c.EventList.begin() + slot, EventRec{});
  for (int i = 0; i < kLoopCount; ++i) {
    // A reference equal to `slot` moves down with the event it named, and the empty record takes
    // the old number.
    if (SubSlot(c, i) >= slot) ++SubSlot(c, i);
    if (MainSlot(c, i) != 0 && MainSlot(c, i) >= slot) ++MainSlot(c, i);
  }
  for (TimeEventRec& t : c.TimeEventList)
    if (t.TargetEvent() >= slot) ++t.TargetEvent();
  return true;
}

// "Шлейф" + (k + 1) + ": ", Windows-1251.
std::string EventPrefix(int loop) {
  // Only the word needs converting; the digits and ": " are ASCII, the same bytes in Windows-1251.
  return Utf8ToCp1251("Шлейф") + std::to_string(loop + 1) + ": ";
}

EventRec LoopEvent(const std::string& name, const std::string& code, int loop) {
  EventRec event;  // from a blank record: nothing of the slot's former event stays
  event.Name = name;
  // Section and Zone are set after the parse, so they end as loop + 1 whatever the code text held.
  ParseCodeText(event, code);
  event.Section() = loop + 1;
  event.Zone() = loop + 1;
  return event;
}

}  // namespace

LoopKind KindOfLoop(const Configuration& c, int loop) {
  return LoopKindOf(c.General.Params(param::LoopFlags + loop));
}

std::string LoopKindText(LoopKind kind) {
  // Guard, and any value outside the three named kinds, falls through to the guard text; the two
  // functions below do the same.
  switch (kind) {
    case LoopKind::Fire:
      return ": Пожарный";
    case LoopKind::Control:
      return ": Контрольный";
    case LoopKind::Guard:
      break;
  }
  return ": Охранный";
}

int DefaultIntervalTable(LoopKind kind) {
  switch (kind) {
    case LoopKind::Control:
      return 2;
    case LoopKind::Fire:
      return 3;
    case LoopKind::Guard:
      break;
  }
  return 1;
}

uint8_t DefaultLoopFlags(LoopKind kind) {
  switch (kind) {
    case LoopKind::Control:
      return 24;
    case LoopKind::Fire:
      return 5;
    case LoopKind::Guard:
      break;
  }
  return 4;
}

int LoopBlockSize(const Configuration& c, int loop) {
  // Example: 40 events, loop 0's sub slot 10, loop 1's main slot 14 and sub slot 20 give end 14,
  // so the block holds 4 slots.
  const int first = SubSlotOf(c, loop);
  const int size = int(c.EventList.size());
  if (first >= size) return 0;
  int end = size;
  for (int i = 0; i < kLoopCount; ++i) {
    // A main slot of 0 never ends a block, and another loop's sub slot equal to `first` does not
    // either.
    if (MainSlotOf(c, i) > first) end = std::min(end, MainSlotOf(c, i));
    if (i != loop && SubSlotOf(c, i) > first) end = std::min(end, SubSlotOf(c, i));
  }
  return end - first;
}

void ShrinkLoopEvents(Configuration& c, int loop, int table) {
  c.Marks.MarkRoutingStale();
  // The surplus is whichever is fewer, intervals past 1 + kBaseBlock or slots past kBaseBlock. It
  // is zero or negative for short tables, and then nothing goes. Example: 7 intervals and a block
  // of 6 give min(3, 3) = 3, each removal at first + 3 because later slots move up.
  const int surplus = std::min(IntervalCount(c, table) - 1 - kBaseBlock,
                               LoopBlockSize(c, loop) - kBaseBlock);
  // The slots past the first three go: the events (and time events) of the first intervals
  // stay where they are.
  for (int i = 0; i < surplus; ++i) RemoveSlot(c, SubSlotOf(c, loop) + kBaseBlock);
}

void GrowLoopEvents(Configuration& c, int loop) {
  // Interval 0 is the main event, so the block needs one slot per interval from 1. The size is
  // measured again on each pass. A block of 0 never grows, and the loop stops once InsertSlot
  // refuses. Inserting at first + 1 leaves the loop's own sub slot where it is.
  const int needed = IntervalCount(c, TableOf(c, loop)) - 1;
  while (LoopBlockSize(c, loop) < needed && LoopBlockSize(c, loop) > 0)
    if (!InsertSlot(c, SubSlotOf(c, loop) + 1)) break;
}

void RefillLoopEvents(Configuration& c, int loop) {
  // Relay items are cleared on every call, before the checks below can return.
  for (int r = 0; r < kRelayCount; ++r) c.RelayItems(r, loop).clear();
  const int t = TableOf(c, loop);
  const int first = SubSlotOf(c, loop);
  // Slots before GeneralEventCount hold the general events and are never rewritten as a loop's.
  if (!IntervalTableExists(c, t) || first < c.GeneralEventCount) return;
  // Interval n, from 1 to count - 1, goes to slot first + n - 1, and only while that slot lies
  // inside the block.
  const int count = std::max(1, IntervalCount(c, t));
  const int block = LoopBlockSize(c, loop);
  const LoopKind kind = KindOfLoop(c, loop);
  for (int n = 1; n < count && n - 1 < block; ++n)
    c.EventList[size_t(first + n - 1)] =
        LoopEvent(EventPrefix(loop) + IntervalText(c, t, kind, n, false),
                  IntervalText(c, t, kind, n, true), loop);
  // Base slots the table leaves without an interval become undefined events. Example: 2 intervals
  // put interval 1 at `first` and blank first + 1 and first + 2; with four or more intervals
  // nothing is blanked.
  for (int i = count - 1; i < kBaseBlock && i < block; ++i) {
    EventRec& event = c.EventList[size_t(first + i)];
    event = EventRec{};
    event.Name = Utf8ToCp1251("Событие неопределено");
    ParseCodeText(event, kBlankEventCode);
  }
}

void RefillLoopMainEvent(Configuration& c, int loop) {
  const int t = TableOf(c, loop);
  const int slot = MainSlotOf(c, loop);
  // Interval 0 is always read with the control-input texts, whatever the loop's kind.
  if (!IntervalTableExists(c, t) || slot < c.GeneralEventCount || size_t(slot) >= c.EventList.size())
    return;
  c.EventList[size_t(slot)] =
      LoopEvent(EventPrefix(loop) + IntervalText(c, t, LoopKind::Control, 0, false),
                IntervalText(c, t, LoopKind::Control, 0, true), loop);
}

void SetLoopKind(Configuration& c, int loop, LoopKind kind) {
  GeneralSettings& g = c.General;
  // The shrink is measured against the table still stored, before the table parameter is replaced
  // below.
  ShrinkLoopEvents(c, loop, TableOf(c, loop));
  // Both LoopOptions bytes of the loop, 2k and 2k + 1, are zeroed.
  c.LoopOptions[size_t(2 * loop)] = 0;
  c.LoopOptions[size_t(2 * loop + 1)] = 0;
  g.Params(param::LoopIntervalTable + loop) = uint8_t(DefaultIntervalTable(kind));
  // A control input keeps its arm and disarm delays; guard gets 15 and 30 seconds, fire 8 and 8.
  if (kind != LoopKind::Control) {
    const bool guard = kind == LoopKind::Guard;
    g.Params(param::LoopArmDelay + loop) = guard ? 15 : 8;
    g.Params(param::LoopDisarmDelay + loop) = guard ? 30 : 8;
  }
  // Zeroing the loop's own groups byte also drops the disarm delay option kept there. Loop k is
  // bit 3 - k in every byte: loop 0 is 0x08 and loop 3 is 0x01.
  g.Params(param::LoopGroups + loop) = 0;
  for (int i = 0; i < kLoopCount; ++i)  // no loop keeps this one among its common loops
    g.Params(param::LoopGroups + i) &= uint8_t(~(1u << (3 - loop)));
  g.Params(param::LoopFlags + loop) = DefaultLoopFlags(kind);
  GrowLoopEvents(c, loop);
  RefillLoopEvents(c, loop);
}

void ChangeLoopInterval(Configuration& c, int loop, int table) {
  ShrinkLoopEvents(c, loop, TableOf(c, loop));
  // The table number is cut to a byte as stored; the shrink above used the old table.
  c.General.Params(param::LoopIntervalTable + loop) = uint8_t(table);
  GrowLoopEvents(c, loop);
  RefillLoopEvents(c, loop);
}

void LoadDefaultIntervals(Configuration& c, const DefaultsFile& defaults) {
  for (int k = 0; k < kLoopCount; ++k) ShrinkLoopEvents(c, k, TableOf(c, k));  // marks the routing stale
  // All blocks shrink first, because ShrinkLoopEvents counts the intervals of the tables about to
  // be replaced.
  defaults.LoadIntervalTables(c);
  for (int k = 0; k < kLoopCount; ++k)
    c.General.Params(param::LoopIntervalTable + k) = uint8_t(DefaultIntervalTable(KindOfLoop(c, k)));
  // The main event is refilled before the block grows; insertions past it move it together with
  // its content.
  for (int k = 0; k < kLoopCount; ++k) {
    RefillLoopMainEvent(c, k);
    GrowLoopEvents(c, k);
    RefillLoopEvents(c, k);
  }
}

}  // namespace zv
