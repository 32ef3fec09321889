#pragma once
// Pieces shared by the builders of the report's sections.
#include <string>
#include <vector>

#include "model/page_texts.h"
#include "report/report.h"

namespace zv::report_parts {

// A window text for the report: the label without its trailing colon and spaces.
std::string Label(const char* caption);
// A Windows-1251 text of the configuration.
std::string Text(const std::string& cp1251);
// "да" / "нет" for an option box.
std::string YesNo(bool on);
// "+" for a ticked cell, as the window's tables show it, else empty.
std::string Plus(bool on);
// A secret as it is printed: in the clear when asked for, else hidden (empty stays empty).
std::string Secret(const std::string& utf8, const ReportOptions& options);
// Item `index` of a list of window items, empty when the index has no item.
template <size_t N>
std::string Item(const char* const (&items)[N], int index) {
  return index >= 0 && size_t(index) < N ? items[index] : "";
}

// A "label | value" table built row by row.
class Fields {
 public:
  explicit Fields(std::string caption = {}) { table_.Caption = std::move(caption); }
  Fields& Add(const char* caption, std::string value);
  // One row per option box: its caption and whether its bit is set in `flags`.
  template <size_t N>
  Fields& Flags(const FlagCaption (&boxes)[N], uint8_t flags) {
    for (const FlagCaption& box : boxes) Flag(box, flags);
    return *this;
  }
  Fields& Flag(const FlagCaption& box, uint8_t flags);
  ReportTable Take() { return std::move(table_); }

 private:
  ReportTable table_;
};

ReportSection GeneralSection(const Configuration& c, const ReportOptions& options);
ReportSection DestinationsSection(const Configuration& c);
ReportSection LoopsSection(const Configuration& c);
ReportSection RelaysSection(const Configuration& c);
ReportSection EventsSection(const Configuration& c);
ReportSection RoutingSection(const Configuration& c);
ReportSection UsersSection(const Configuration& c, const ReportOptions& options);
ReportSection VoiceSection(const Configuration& c);
ReportSection IndicationSection(const Configuration& c);
ReportSection RemoteControlSection(const Configuration& c, const ReportOptions& options);
ReportSection TimeEventsSection(const Configuration& c);

}  // namespace zv::report_parts
