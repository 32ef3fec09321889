#include <gtest/gtest.h>

#include "model/event_routing.h"

namespace zv {
namespace {

// Two general events; loop 0 a guard loop whose three-interval table uses sub-events 3 and 4
// (main slot 2, slot 5 empty); the other loops have no sub-events.
Configuration Routing(int destinations) {
  Configuration c;
  c.GeneralEventCount = 2;
  c.EventList.resize(10);
  c.DestinationList.resize(size_t(destinations));
  c.IntervalTableList.resize(2);
  c.IntervalTableList[0].Count() = 1;
  c.IntervalTableList[1].Count() = 3;
  for (int k = 0; k < kLoopCount; ++k) {
    c.General.Params(param::LoopFlags + k) = 0;
    c.General.Params(param::LoopIntervalTable + k) = k == 0 ? 1 : 0;
    c.General.Params(param::LoopMainSlot + k) = uint8_t(2 + 4 * k);
    c.General.Params(param::LoopSubSlot + k) = uint8_t(3 + 4 * k);
  }
  return c;
}

int32_t Mask(const Configuration& c, int e) { return c.EventList[size_t(e)].DestMask(); }

TEST(EventRouting, OnlyTheFirstEightDestinationsHaveBits) {
  EXPECT_EQ(DestinationBit(0), 0x80);
  EXPECT_EQ(DestinationBit(1), 0x40);
  EXPECT_EQ(DestinationBit(7), 0x01);
  EXPECT_EQ(DestinationBit(8), 0);
  EXPECT_EQ(DestinationBit(-1), 0);
  EXPECT_EQ(RoutableDestinations(Routing(3)), 3);
  EXPECT_EQ(RoutableDestinations(Routing(9)), 8);

  Configuration c = Routing(9);
  ToggleAllDestinations(c, 0);
  EXPECT_EQ(Mask(c, 0), 0xFF);  // the ninth destination has no bit to set
  ToggleDestination(c, 0, 8);
  SetDestination(c, 0, 8, false);
  EXPECT_EQ(Mask(c, 0), 0xFF);
}

TEST(EventRouting, ListedEventsFollowTheFilter) {
  const Configuration c = Routing(1);
  EXPECT_EQ(ListedEvents(c, true), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(ListedEvents(c, false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(EventRouting, SingleEventEdits) {
  Configuration c = Routing(3);
  ToggleDestination(c, 0, 1);
  EXPECT_EQ(Mask(c, 0), 0x40);
  ToggleDestination(c, 0, 1);
  EXPECT_EQ(Mask(c, 0), 0);
  SetDestination(c, 0, 2, true);
  SetDestination(c, 0, 2, true);
  EXPECT_EQ(Mask(c, 0), 0x20);

  // All or nothing: any routing byte clears, none sets every existing destination.
  ToggleAllDestinations(c, 0);
  EXPECT_EQ(Mask(c, 0), 0);
  ToggleAllDestinations(c, 0);
  EXPECT_EQ(Mask(c, 0), 0xE0);
  c.EventList[1].DestMask() = 0x101;  // a bit above the routing byte stays
  ToggleAllDestinations(c, 1);
  EXPECT_EQ(Mask(c, 1), 0x100);
  ToggleAllDestinations(c, 1);
  EXPECT_EQ(Mask(c, 1), 0x1E0);

  // Positions past the list change nothing.
  ToggleDestination(c, 99, 0);
  ToggleAllDestinations(c, -1);
  SetDestination(c, 10, 0, true);
}

TEST(EventRouting, ColumnToggleTouchesOnlyTheListedEvents) {
  Configuration c = Routing(3);
  const std::vector<int> listed = ListedEvents(c, true);
  c.EventList[2].DestMask() = 0;     // hidden: the guard loop's main slot
  c.EventList[5].DestMask() = 0x40;  // hidden: an empty slot
  ToggleDestinationForEvents(c, listed, 1);
  for (const int e : listed) EXPECT_EQ(Mask(c, e), 0x40) << e;
  EXPECT_EQ(Mask(c, 2), 0);
  // One listed event routed: the next toggle clears the column for all.
  c.EventList[0].DestMask() = 0;
  ToggleDestinationForEvents(c, listed, 1);
  for (const int e : listed) EXPECT_EQ(Mask(c, e), 0) << e;
  EXPECT_EQ(Mask(c, 5), 0x40);
  ToggleDestinationForEvents(c, {0, 42}, 0);  // an event past the list is skipped
  EXPECT_EQ(Mask(c, 0), 0x80);
}

TEST(EventRouting, RoutingChangesOfASubEventMarkItsLoop) {
  Configuration c = Routing(3);
  ToggleDestination(c, 0, 0);  // general event: no loop
  ToggleDestination(c, 2, 0);  // main slot: no loop
  EXPECT_EQ(c.Marks.Flags, 0u);
  SetDestination(c, 3, 0, false);  // no change, no mark
  EXPECT_FALSE(c.Marks.EventEdited(0));
  ToggleDestination(c, 4, 2);
  EXPECT_TRUE(c.Marks.EventEdited(0));
  EXPECT_FALSE(c.Marks.EventEdited(1));

  c.Marks.Flags = 0;
  ToggleDestinationForEvents(c, ListedEvents(c, true), 1);  // routes events 3 and 4 too
  EXPECT_TRUE(c.Marks.EventEdited(0));
  c.Marks.Flags = 0;
  MarkEventEdited(c, 3);
  EXPECT_TRUE(c.Marks.EventEdited(0));
}

}  // namespace
}  // namespace zv
