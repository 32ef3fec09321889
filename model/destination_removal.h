#pragma once
// Removing and moving destinations: events route by destination position (bit 0x80 >> i of
// DestMask), so every removal or move renumbers the routing masks of all events. Only the
// first eight positions carry a bit; destinations beyond them (a file may hold more) have none.
// Each operation marks the events list and the reports table stale, since both show routing.
#include <cstdint>

#include "model/configuration.h"

namespace zv {

// The mask after the destination at position d is deleted: the bits of the destinations before
// d stay, those after d move one place towards the front, the last bit becomes 0. A position
// without a bit leaves the mask as it is.
int32_t MaskWithoutDestination(int32_t mask, int d);
// The mask after the destination at position a moved to position b, as a list move does with
// the eight bits (destination 0 first); a position beyond the eighth holds no bit.
int32_t MaskWithDestinationMoved(int32_t mask, int a, int b);

// Deletes destination d with its phones; removing the last one sets Params[0] to 1 as the
// device expects after all destinations are removed.
void RemoveDestination(Configuration& c, int d);
// Moves destination a to position b (both must exist).
void MoveDestination(Configuration& c, int a, int b);
// Removes every destination, last to first, renumbering the events' masks for each, and sets
// Params[0] to 1.
void FreeAllDestinations(Configuration& c);

}  // namespace zv
