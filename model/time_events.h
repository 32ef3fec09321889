#pragma once
// Time events: an event of the event list raised daily or on a day of the month at a set time.
// The dialog shows them as a tree, events at the top, their times beneath in list order.
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

// "05 08:30:00" on the 5th, "08:30:00" daily.
std::string TimeEventText(const TimeEventRec& time);

// The events the tree shows, in order: 1 and 2 always, then every other event that a time
// event targets, by number (numbers outside the event list too, so they can be cleared).
std::vector<int> TimeEventTreeEvents(const std::vector<TimeEventRec>& times);

// Position in `times` of the k-th (from 0) time event targeting `event`; -1 when there is none.
int FindTimeEvent(const std::vector<TimeEventRec>& times, int event, int k);
int CountTimesOf(const std::vector<TimeEventRec>& times, int event);

// A new time event: daily at 00:00, raising `event`.
TimeEventRec NewTimeEvent(int event);
// Removes every time event targeting `event`.
void ClearTimesOf(std::vector<TimeEventRec>& times, int event);

}  // namespace zv
