#include <gtest/gtest.h>

#include "model/event_layout.h"

namespace zv {
namespace {

// Two general events; loop 0 a guard loop with a 3-interval table, its main slot 2 and
// sub-events from 3; loop 1 a control input with its own "Норма" event at slot 6 and a table
// index that names no table; loops 2 and 3 on the built-in one-interval table.
Configuration Layout() {
  Configuration c;
  c.GeneralEventCount = 2;
  c.EventList.resize(20);
  c.IntervalTableList.resize(2);
  c.IntervalTableList[0].Count() = 1;
  c.IntervalTableList[1].Count() = 3;
  auto& p = c.General;
  const uint8_t flags[] = {0x00, 0x30, 0x18, 0x01}, tables[] = {1, 9, 0, 0};
  for (int k = 0; k < kLoopCount; ++k) {
    p.Params(param::LoopFlags + k) = flags[k];
    p.Params(param::LoopIntervalTable + k) = tables[k];
    p.Params(param::LoopMainSlot + k) = uint8_t(2 + 4 * k);
    p.Params(param::LoopSubSlot + k) = uint8_t(3 + 4 * k);
  }
  return c;
}

TEST(EventLayout, IntervalCountIsClampedAndAMissingTableHasNone) {
  Configuration c = Layout();
  EXPECT_EQ(LoopIntervalCount(c, 0), 3);
  EXPECT_EQ(LoopIntervalCount(c, 1), 0);  // table 9 does not exist
  EXPECT_EQ(LoopIntervalCount(c, 2), 1);
  c.IntervalTableList[1].Count() = 1000;
  EXPECT_EQ(LoopIntervalCount(c, 0), IntervalTableRec::kMaxIntervals);
  c.IntervalTableList[1].Count() = -5;
  EXPECT_EQ(LoopIntervalCount(c, 0), 0);
  EXPECT_EQ(LoopIntervalCount(c, 4), 0);
  EXPECT_EQ(LoopIntervalCount(c, -1), 0);
}

TEST(EventLayout, LoopOfEventAndFilter) {
  const Configuration c = Layout();
  struct Case {
    int event, loop;
    bool passes;
  } cases[] = {
      {0, 0, true},    {1, 0, true},    // general events
      {2, 0, false},                    // main slot of a guard loop
      {3, 1, true},    {4, 1, true},    // loop 0 uses two sub-events of its three intervals
      {5, 0, false},                    // the rest of its block is empty
      {6, 0, true},                     // control input with its own "Норма" event
      {7, 0, false},   {8, 0, false},   // no table: no sub-events
      {10, 0, false},                   // control input without the separate "Норма" option
      {11, 0, false},  {15, 0, false},  // one interval: no sub-events
      {200, 0, false},                  // past the list
  };
  for (const Case& t : cases) {
    EXPECT_EQ(LoopOfEvent(c, t.event), t.loop) << "event " << t.event;
    EXPECT_EQ(EventPassesFilter(c, t.event), t.passes) << "event " << t.event;
  }
}

TEST(EditorMarks, LayoutAndReset) {
  EditorMarks marks;
  marks.SetRelayEdited(4, true);
  marks.SetEventEdited(3, true);
  EXPECT_EQ(marks.Flags, (1u << 4) | (1u << 9));
  EXPECT_TRUE(marks.RelayEdited(4));
  EXPECT_FALSE(marks.EventEdited(0));
  marks.SetRelayEdited(7, true);  // no such node: nothing changes
  EXPECT_EQ(marks.Flags, (1u << 4) | (1u << 9));
  marks.MarkAllEdited();
  for (int k = 0; k < kLoopCount; ++k) EXPECT_TRUE(marks.EventEdited(k));
  for (int n = 0; n < kRelayNodes; ++n) EXPECT_TRUE(marks.RelayEdited(n));
}

}  // namespace
}  // namespace zv
