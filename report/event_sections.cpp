// The report's sections of the pages "События" and "Отчёты", and the time events.
#include "model/event_routing.h"
#include "model/event_table.h"
#include "model/sms_template.h"
#include "model/time_events.h"
#include "report/report_parts.h"

namespace zv::report_parts {
namespace {

// A voice choice of the event parameters: "нет" or the message number.
std::string VoiceChoice(int32_t message) {
  // Numbers outside 1 to kVoiceMessages, including 0, show as no voice.
  return message >= 1 && message <= kVoiceMessages ? std::to_string(message) : event_text::kNoVoice;
}

// An SMS choice: the message number and the sample text the parameters dialog shows.
std::string SmsChoice(const Configuration& c, int32_t message, int variant) {
  // The message number is 1-based into SmsMessageList; 0, negative numbers and numbers past the
  // end of the list read as none.
  if (message < 1 || size_t(message) > c.SmsMessageList.size()) return event_text::kNo;
  return std::to_string(message) + ": " +
         Text(ExpandTemplate(c.SmsMessageList[size_t(message - 1)].Name, variant, c));
}

std::string RoutedNames(const Configuration& c, const EventRec& e) {
  std::string names;
  // Only the first RoutableDestinations(c) entries are considered, and destination d counts when
  // its DestinationBit is set in DestMask.
  for (int d = 0; d < RoutableDestinations(c); ++d) {
    if (!(e.DestMask() & DestinationBit(d))) continue;
    if (!names.empty()) names += ", ";
    names += Text(c.DestinationList[size_t(d)].Name);
  }
  return names;
}

std::string TwoChoices(const std::string& fresh, const std::string& restore) {
  return fresh + " / " + restore;
}

}  // namespace

ReportSection EventsSection(const Configuration& c) {
  ReportTable t;
  // The rows below supply their cells in the same order as these captions: number, name, code,
  // section, zone, restore, voice, SMS and routes.
  for (const char* caption : event_text::kColumns) t.Header.push_back(caption);
  t.Caption = "Речь и Sms: новое событие / восстановление";
  for (const int event : ListedEvents(c, false)) {
    const EventRec& e = c.EventList[size_t(event)];
    const EventRowText row = DescribeEvent(e);
    t.Rows.push_back({std::to_string(event), Text(e.Name), row.Code, row.Section, row.Zone,
                      row.Restore ? event_text::kYes : event_text::kNo,
                      TwoChoices(VoiceChoice(e.VoiceNew()), VoiceChoice(e.VoiceRestore())),
                      TwoChoices(SmsChoice(c, e.SmsNew(), 0), SmsChoice(c, e.SmsRestore(), 1)),
                      RoutedNames(c, e)});
  }
  return {"События", {std::move(t)}};
}

ReportSection RoutingSection(const Configuration& c) {
  const int destinations = RoutableDestinations(c);
  Fields legend;
  ReportTable matrix;
  matrix.Header = {"N", "Событие"};
  for (int d = 0; d < destinations; ++d) {
    const std::string number = std::to_string(d + 1);
    // The legend maps the column numbers 1, 2 and so on to destination names, so the matrix header
    // holds only the numbers.
    legend.Add(number.c_str(), Text(c.DestinationList[size_t(d)].Name));
    matrix.Header.push_back(number);
  }
  for (const int event : ListedEvents(c, false)) {
    const EventRec& e = c.EventList[size_t(event)];
    std::vector<std::string> row = {std::to_string(event), Text(e.Name)};
    // Each destination gets one cell per event, using the same bit test as RoutedNames.
    for (int d = 0; d < destinations; ++d) row.push_back(Plus(e.DestMask() & DestinationBit(d)));
    matrix.Rows.push_back(std::move(row));
  }
  return {"Отчёты", {legend.Take(), std::move(matrix)}};
}

ReportSection TimeEventsSection(const Configuration& c) {
  ReportTable t;
  t.Header = {"Событие", "Время"};
  for (const int event : TimeEventTreeEvents(c.TimeEventList)) {
    // The tree may list event numbers that have no entry in EventList; those get kNoEvent instead
    // of being looked up in the list.
    const bool known = event >= 0 && size_t(event) < c.EventList.size();
    const std::string name = known ? Text(c.EventList[size_t(event)].Name) : time_text::kNoEvent;
    // k rises until FindTimeEvent gives -1, so the rows follow tree order for the events and list
    // order for the times within each event.
    for (int k = 0, i; (i = FindTimeEvent(c.TimeEventList, event, k)) >= 0; ++k)
      t.Rows.push_back({name, TimeEventText(c.TimeEventList[size_t(i)])});
  }
  return {time_text::kTitle, {std::move(t)}};
}

}  // namespace zv::report_parts
