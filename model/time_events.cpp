/*
 * Helpers for the time-event tree over the flat list of TimeEventRec. TimeEventTreeEvents picks
 * the events shown at the top, and FindTimeEvent, called with k = 0, 1, 2 and so on until it gives
 * -1, walks the times under one event in list order. The remaining functions count, create and
 * remove the entries of one event, and TimeEventText labels each entry.
 */
#include "model/time_events.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace zv {

std::string TimeEventText(const TimeEventRec& t) {
  char text[48];
  // Day 0 means daily, so the day part is left out, and the seconds are always written as 00.
  if (t.Day() != 0)
    std::snprintf(text, sizeof text, "%.2d %.2d:%.2d:00", t.Day(), t.Hour(), t.Minute());
  else
    std::snprintf(text, sizeof text, "%.2d:%.2d:00", t.Hour(), t.Minute());
  return text;
}

std::vector<int> TimeEventTreeEvents(const std::vector<TimeEventRec>& times) {
  // The set sorts the numbers and drops repeats, so an event targeted by three times is listed
  // once.
  std::set<int> others;
  for (const TimeEventRec& t : times)
    if (t.TargetEvent() != 1 && t.TargetEvent() != 2) others.insert(t.TargetEvent());
  std::vector<int> events = {1, 2};
  events.insert(events.end(), others.begin(), others.end());
  return events;
}

int FindTimeEvent(const std::vector<TimeEventRec>& times, int event, int k) {
  if (k < 0) return -1;
  for (size_t i = 0; i < times.size(); ++i)
    if (times[i].TargetEvent() == event && k-- == 0) return int(i);
  return -1;
}

int CountTimesOf(const std::vector<TimeEventRec>& times, int event) {
  return int(std::count_if(times.begin(), times.end(),
                           [event](const TimeEventRec& t) { return t.TargetEvent() == event; }));
}

TimeEventRec NewTimeEvent(int event) {
  TimeEventRec t;
  t.TargetEvent() = event;
  return t;
}

void ClearTimesOf(std::vector<TimeEventRec>& times, int event) {
  std::erase_if(times, [event](const TimeEventRec& t) { return t.TargetEvent() == event; });
}

}  // namespace zv
