#pragma once
// Routing events to destinations: destination d (from 0) is bit 0x80 >> d of an event's
// DestMask, so only the first eight destinations can be routed, however many a file holds.
// Bits above the low byte are not routing bits; they are kept as they are.
//
// A routing change of a loop's sub-event marks that loop's event parameters as edited, as any
// other edit of the event does: a later change of the loop's kind asks before it loads the
// defaults over them.
#include <cstdint>
#include <vector>

#include "model/configuration.h"

namespace zv {

constexpr int32_t kRoutingBits = 0xFF;

// Bit of destination d; 0 for a position without a bit.
int32_t DestinationBit(int d);
// How many destinations have a bit: the list's length, at most 8.
int RoutableDestinations(const Configuration& c);

// The events the events list and the reports table show, in list order: every event, or with
// the filter on only those that pass it.
std::vector<int> ListedEvents(const Configuration& c, bool filterOn);

// Marks the event parameters of event e's loop as edited; events of no loop mark nothing.
void MarkEventEdited(Configuration& c, int event);

// Routes event e to destination d or stops it.
void SetDestination(Configuration& c, int event, int d, bool routed);
// Toggles destination d of event e.
void ToggleDestination(Configuration& c, int event, int d);
// Stops every routing of event e when it has any, else routes it to every existing destination.
void ToggleAllDestinations(Configuration& c, int event);
// For a column of the reports table: when any of `events` is routed to d, stops d for all of
// them, else routes all of them to d. Events outside the list are left alone.
void ToggleDestinationForEvents(Configuration& c, const std::vector<int>& events, int d);

}  // namespace zv
