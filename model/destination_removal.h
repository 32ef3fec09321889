#pragma once
// Removing destinations: events route by destination position (bit 0x80 >> i of DestMask), so
// every removal renumbers the routing masks of all events.
#include <cstdint>

#include "model/configuration.h"

namespace zv {

// The mask after the destination at position d is deleted: the bits of the destinations before
// d stay, those after d move one place towards the front, the last bit becomes 0.
int32_t MaskWithoutDestination(int32_t mask, int d);

// Removes every destination, last to first, renumbering the events' masks for each, and sets
// Params[0] to 1 as the device expects after all destinations are removed.
void FreeAllDestinations(Configuration& c);

}  // namespace zv
