#include "model/time_events.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace zv {
namespace {

int Target(const TimeEventRec& t) { return t.Words[4]; }  // TargetEvent of a const record

}  // namespace

std::string TimeEventText(const TimeEventRec& time) {
  TimeEventRec t = time;
  char text[48];
  if (t.Day() != 0)
    std::snprintf(text, sizeof text, "%.2d %.2d:%.2d:00", t.Day(), t.Hour(), t.Minute());
  else
    std::snprintf(text, sizeof text, "%.2d:%.2d:00", t.Hour(), t.Minute());
  return text;
}

std::vector<int> TimeEventTreeEvents(const std::vector<TimeEventRec>& times) {
  std::set<int> others;
  for (const TimeEventRec& t : times)
    if (Target(t) != 1 && Target(t) != 2) others.insert(Target(t));
  std::vector<int> events = {1, 2};
  events.insert(events.end(), others.begin(), others.end());
  return events;
}

int FindTimeEvent(const std::vector<TimeEventRec>& times, int event, int k) {
  if (k < 0) return -1;
  for (size_t i = 0; i < times.size(); ++i)
    if (Target(times[i]) == event && k-- == 0) return int(i);
  return -1;
}

int CountTimesOf(const std::vector<TimeEventRec>& times, int event) {
  return int(std::count_if(times.begin(), times.end(),
                           [event](const TimeEventRec& t) { return Target(t) == event; }));
}

TimeEventRec NewTimeEvent(int event) {
  TimeEventRec t;
  t.TargetEvent() = event;
  return t;
}

void ClearTimesOf(std::vector<TimeEventRec>& times, int event) {
  std::erase_if(times, [event](const TimeEventRec& t) { return Target(t) == event; });
}

}  // namespace zv
