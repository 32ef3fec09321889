/*
 * Keeps event routing in step with the destination list: each event's DestMask has one bit per
 * destination position, 0x80 for position 0. The mask helpers work on the low eight bits, and the
 * Configuration functions apply them to every event, change DestinationList and mark routing
 * stale.
 */
#include "model/destination_removal.h"

namespace zv {

int32_t MaskWithoutDestination(int32_t mask, int d) {
  if (d < 0 || d >= kMaxDestinations) return mask;
  // Example d = 2: m is 0x3F, so 0xC0 (positions 0 and 1) stays, and the bits after position 2
  // shift up one place; the bit of position 2 itself shifts out of m.
  const uint32_t m = (1u << (8 - d)) - 1;
  const uint32_t bits = uint32_t(mask);
  return int32_t((bits & ~m & 0xFF) | ((bits * 2) & m));
}

int32_t MaskWithDestinationMoved(int32_t mask, int a, int b) {
  if (a < 0 || b < 0 || a == b) return mask;
  // The sequence of bits, destination 0 first, long enough to hold both positions; positions
  // from the eighth on hold no bit and are dropped again afterwards.
  std::vector<uint8_t> routed(size_t(std::max({a, b, kMaxDestinations - 1}) + 1), 0);
  // Unpacks the low eight bits into a list, so that MoveRecord reorders them exactly as it
  // reorders DestinationList.
  for (int i = 0; i < kMaxDestinations; ++i) routed[size_t(i)] = (uint32_t(mask) & (0x80u >> i)) != 0;
  MoveRecord(routed, size_t(a), size_t(b));
  uint32_t moved = 0;
  for (int i = 0; i < kMaxDestinations; ++i)
    if (routed[size_t(i)]) moved |= 0x80u >> i;
  return int32_t((uint32_t(mask) & ~0xFFu) | moved);
}

void RemoveDestination(Configuration& c, int d) {
  if (d < 0 || size_t(d) >= c.DestinationList.size()) return;
  for (EventRec& event : c.EventList) event.DestMask() = MaskWithoutDestination(event.DestMask(), d);
  c.DestinationList.erase(c.DestinationList.begin() + d);
  if (c.DestinationList.empty()) c.General.Params(param::AllDestinationsRemoved) = 1;
  c.Marks.MarkRoutingStale();
}

void MoveDestination(Configuration& c, int a, int b) {
  const size_t n = c.DestinationList.size();
  if (a < 0 || b < 0 || size_t(a) >= n || size_t(b) >= n) return;
  MoveRecord(c.DestinationList, size_t(a), size_t(b));
  for (EventRec& event : c.EventList) event.DestMask() = MaskWithDestinationMoved(event.DestMask(), a, b);
  c.Marks.MarkRoutingStale();
}

void FreeAllDestinations(Configuration& c) {
  c.General.Params(param::AllDestinationsRemoved) = 1;
  for (int d = int(c.DestinationList.size()) - 1; d >= 0; --d)
    for (EventRec& event : c.EventList) event.DestMask() = MaskWithoutDestination(event.DestMask(), d);
  c.DestinationList.clear();
  c.Marks.MarkRoutingStale();
}

}  // namespace zv
