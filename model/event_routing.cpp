/*
 * Edits the routing byte of events in EventList. The public setters check the event index and
 * destination bit, then send every change through SetRouting, which merges the new low byte into
 * DestMask, keeps the higher bits, and marks the event's loop edited only when the mask really
 * changed.
 */
#include "model/event_routing.h"

#include <algorithm>

#include "model/event_layout.h"

namespace zv {
namespace {

EventRec* EventAt(Configuration& c, int event) {
  return event >= 0 && size_t(event) < c.EventList.size() ? &c.EventList[size_t(event)] : nullptr;
}

// Writes a new routing byte into event e, keeping the bits above it; marks the loop on change.
void SetRouting(Configuration& c, int event, int32_t routing) {
  EventRec* e = EventAt(c, event);
  if (!e) return;
  // Example: DestMask 0x1A5 with routing 0x80 gives 0x180, because bits above 0xFF survive.
  const int32_t mask = (e->DestMask() & ~kRoutingBits) | (routing & kRoutingBits);
  // An unchanged mask returns early, so a click that changes nothing does not mark the loop as
  // edited.
  if (mask == e->DestMask()) return;
  e->DestMask() = mask;
  MarkEventEdited(c, event);
}

int32_t Routing(const Configuration& c, int event) {
  // Indexes without a bounds check; each caller checks EventAt first.
  return c.EventList[size_t(event)].DestMask() & kRoutingBits;
}

}  // namespace

int32_t DestinationBit(int d) { return d >= 0 && d < kMaxDestinations ? 0x80 >> d : 0; }

int RoutableDestinations(const Configuration& c) {
  return int(std::min<size_t>(c.DestinationList.size(), kMaxDestinations));
}

std::vector<int> ListedEvents(const Configuration& c, bool filterOn) {
  std::vector<int> events;
  for (int e = 0; size_t(e) < c.EventList.size(); ++e)
    if (!filterOn || EventPassesFilter(c, e)) events.push_back(e);
  return events;
}

void MarkEventEdited(Configuration& c, int event) {
  if (const int loop = LoopOfEvent(c, event)) c.Marks.SetEventEdited(loop - 1, true);
}

void SetDestination(Configuration& c, int event, int d, bool routed) {
  if (!EventAt(c, event) || !DestinationBit(d)) return;
  const int32_t routing = Routing(c, event);
  SetRouting(c, event, routed ? routing | DestinationBit(d) : routing & ~DestinationBit(d));
}

void ToggleDestination(Configuration& c, int event, int d) {
  if (!EventAt(c, event) || !DestinationBit(d)) return;
  SetRouting(c, event, Routing(c, event) ^ DestinationBit(d));
}

void ToggleAllDestinations(Configuration& c, int event) {
  if (!EventAt(c, event)) return;
  int32_t all = 0;
  for (int d = 0; d < RoutableDestinations(c); ++d) all |= DestinationBit(d);
  // Any routing bit, even one past the routable count, counts as routed and is cleared.
  SetRouting(c, event, Routing(c, event) ? 0 : all);
}

void ToggleDestinationForEvents(Configuration& c, const std::vector<int>& events, int d) {
  const int32_t bit = DestinationBit(d);
  if (!bit) return;
  bool anyRouted = false;
  for (const int e : events)
    if (EventAt(c, e) && (Routing(c, e) & bit)) anyRouted = true;
  // SetDestination skips indexes outside EventList.
  for (const int e : events) SetDestination(c, e, d, !anyRouted);
}

}  // namespace zv
