#pragma once
// Where the events of the loops lie in EventList: the general events come first, then per
// loop a main slot and a block of sub-event slots. The slot numbers and the interval table of
// a loop come from a file or a device unchecked, so every rule here tolerates any value.
#include "model/configuration.h"

namespace zv {

// Count of intervals of loop k's table, 0..8; an index without a table counts as 0 intervals.
int LoopIntervalCount(const Configuration& c, int loop);

// True when event e is one of the sub-events loop k uses: LoopSubSlot[k] .. LoopSubSlot[k] +
// count - 2.
bool IsLoopSubEvent(const Configuration& c, int loop, int event);

// 1..4 for the first loop that uses event e as a sub-event, 0 for none (general events and
// main slots belong to no loop).
int LoopOfEvent(const Configuration& c, int event);

// The events filter: general events, the main slot of a control input that reports its own
// "Норма", and the sub-events the loops use pass; empty slots and other main slots do not.
bool EventPassesFilter(const Configuration& c, int event);

}  // namespace zv
