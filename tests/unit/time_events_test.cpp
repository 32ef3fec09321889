/*
 * Unit tests for time events: their display text, the ordered event list of the time-event tree,
 * finding the k-th time of an event, counting, and clearing. Time builds a record with
 * NewTimeEvent and then sets day, hour and minute, so seconds stay at zero.
 */
#include <gtest/gtest.h>

#include "model/time_events.h"

namespace zv {
namespace {

TimeEventRec Time(int day, int hour, int minute, int event) {
  TimeEventRec t = NewTimeEvent(event);
  t.Day() = day;
  t.Hour() = hour;
  t.Minute() = minute;
  return t;
}

// Day 0 drops the day field. Any other day is padded to at least two digits, and out-of-range
// fields are printed as stored.
TEST(TimeEventText, DayOnlyWhenNotDaily) {
  EXPECT_EQ(TimeEventText(Time(5, 8, 30, 1)), "05 08:30:00");
  EXPECT_EQ(TimeEventText(Time(0, 8, 30, 1)), "08:30:00");
  EXPECT_EQ(TimeEventText(Time(3, 14, 5, 1)), "03 14:05:00");
  EXPECT_EQ(TimeEventText(Time(31, 23, 59, 1)), "31 23:59:00");
  EXPECT_EQ(TimeEventText(NewTimeEvent(7)), "00:00:00");
  EXPECT_EQ(TimeEventText(Time(200, 99, -1, 1)), "200 99:-01:00");  // shown as stored
}

TEST(TimeEventTreeEvents, TestsFirstThenTargetsByNumber) {
  // Events 1 and 2 always come first, even with no times. After them come the other distinct
  // events of the list in ascending order, 0 included, each once.
  EXPECT_EQ(TimeEventTreeEvents({}), (std::vector<int>{1, 2}));
  const std::vector<TimeEventRec> times = {Time(0, 1, 0, 7), Time(0, 2, 0, 2), Time(0, 3, 0, 300),
                                           Time(0, 4, 0, 0), Time(0, 5, 0, 7)};
  EXPECT_EQ(TimeEventTreeEvents(times), (std::vector<int>{1, 2, 0, 7, 300}));
}

TEST(FindTimeEvent, KthOfTheEventInListOrder) {
  const std::vector<TimeEventRec> times = {Time(0, 1, 0, 7), Time(0, 2, 0, 1), Time(0, 3, 0, 7),
                                           Time(0, 4, 0, 7)};
  // k counts only the records of that event, in list order. A negative or too large k gives -1.
  EXPECT_EQ(FindTimeEvent(times, 7, 0), 0);
  EXPECT_EQ(FindTimeEvent(times, 7, 1), 2);
  EXPECT_EQ(FindTimeEvent(times, 7, 2), 3);
  EXPECT_EQ(FindTimeEvent(times, 7, 3), -1);
  EXPECT_EQ(FindTimeEvent(times, 1, 0), 1);
  EXPECT_EQ(FindTimeEvent(times, 2, 0), -1);
  EXPECT_EQ(FindTimeEvent(times, 7, -1), -1);
  EXPECT_EQ(CountTimesOf(times, 7), 3);
}

TEST(ClearTimesOf, RemovesOnlyThatEvent) {
  std::vector<TimeEventRec> times = {Time(0, 1, 0, 2), Time(0, 2, 0, 1), Time(0, 3, 0, 2)};
  // Only records of event 2 are removed; the record of event 1 keeps its place.
  ClearTimesOf(times, 2);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0].Hour(), 2);
}

}  // namespace
}  // namespace zv
