/*
 * Locates loop events in EventList from the slot and interval-table parameters in General.
 * IsLoopSubEvent gives a loop's sub-event range, LoopOfEvent scans loops in order with it, and
 * EventPassesFilter adds the general prefix and some main slots.
 */
#include "model/event_layout.h"

#include "model/interval_match.h"

namespace zv {
namespace {

constexpr uint8_t kSeparateNormEvent = 0x20;

}  // namespace

int LoopIntervalCount(const Configuration& c, int loop) {
  if (loop < 0 || loop >= kLoopCount) return 0;
  return IntervalCount(c, c.General.Params(param::LoopIntervalTable + loop));
}

bool IsLoopSubEvent(const Configuration& c, int loop, int event) {
  const int first = c.General.Params(param::LoopSubSlot + loop);
  // A table of n intervals gives n-1 sub-events: slot 20 with 4 intervals covers 20..22, while 0
  // or 1 intervals give an empty range.
  return event >= first && event <= first + LoopIntervalCount(c, loop) - 2;
}

int LoopOfEvent(const Configuration& c, int event) {
  for (int k = 0; k < kLoopCount; ++k)
    if (IsLoopSubEvent(c, k, event)) return k + 1;
  return 0;
}

bool EventPassesFilter(const Configuration& c, int event) {
  if (event < c.GeneralEventCount) return true;
  for (int k = 0; k < kLoopCount; ++k) {
    const uint8_t flags = c.General.Params(param::LoopFlags + k);
    if (LoopKindOf(flags) == LoopKind::Control && (flags & kSeparateNormEvent) &&
        event == c.General.Params(param::LoopMainSlot + k))
      return true;
  }
  return LoopOfEvent(c, event) != 0;
}

}  // namespace zv
