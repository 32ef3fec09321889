/*
 * Builds the whole report from a configuration and holds the small text helpers that every section
 * builder shares. BuildReport puts a header section first, with origin, programming stamp, device
 * version and print time, and then calls the page builders in tab order. ReportOrigin,
 * ReportFileName and ReportTimeNow make the strings that fill ReportOptions and name the saved
 * file.
 */
#include "report/report.h"

#include <ctime>

#include "model/file_menu.h"
#include "model/text_1251.h"
#include "report/report_parts.h"

namespace zv {
namespace report_parts {

// Trims trailing colons and spaces, then leading spaces: "  Задержка: " gives "Задержка", and a
// caption of only colons and spaces gives an empty string.
std::string Label(const char* caption) {
  std::string text = caption;
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Text(const std::string& cp1251) { return Cp1251ToUtf8(cp1251); }

std::string YesNo(bool on) { return on ? "да" : "нет"; }

std::string Plus(bool on) { return on ? "+" : ""; }

// An empty value stays empty even when secrets are hidden, so an unset password prints as a blank
// cell and not as kHiddenSecret.
std::string Secret(const std::string& utf8, const ReportOptions& options) {
  return options.WithSecrets || utf8.empty() ? utf8 : kHiddenSecret;
}

Fields& Fields::Add(const char* caption, std::string value) {
  table_.Rows.push_back({Label(caption), std::move(value)});
  return *this;
}

// Tests bit box.Bit of flags: with Bit 2, flags 0x04 gives "да" and 0x03 gives "нет".
Fields& Fields::Flag(const FlagCaption& box, uint8_t flags) {
  return Add(box.Caption, YesNo(flags & (1u << box.Bit)));
}

}  // namespace report_parts

namespace {

using namespace report_parts;

ReportSection HeaderSection(const Configuration& c, const ReportOptions& options) {
  Fields f;
  f.Add("Источник", options.Origin);
  // The stamp and device rows appear only when there is text for them; origin and print time are
  // always present.
  if (!c.ConfigStamp.empty()) f.Add("Запрограммировано", Text(c.ConfigStamp));
  if (const std::string version = SoftwareVersionText(c); !version.empty())
    f.Add("Устройство", version);
  f.Add("Напечатано", options.PrintedAt);
  return {kReportTitle, {f.Take()}};
}

}  // namespace

Report BuildReport(const Configuration& c, const ReportOptions& options) {
  Report report{kReportTitle, {}};
  report.Sections = {HeaderSection(c, options),  GeneralSection(c, options),
                     DestinationsSection(c),     LoopsSection(c),
                     RelaysSection(c),           EventsSection(c),
                     RoutingSection(c),          UsersSection(c, options),
                     VoiceSection(c),            IndicationSection(c),
                     RemoteControlSection(c, options), TimeEventsSection(c)};
  return report;
}

std::string ReportOrigin(const Configuration& c) {
  // After a device read the configuration carries kReadFileName as its file name, and that is
  // shown as kReadFromDevice rather than as a file.
  if (c.CurrentFileName == kReadFileName) return kReadFromDevice;
  return FileNameOf(c.CurrentFileName);
}

std::string ReportFileName(const Configuration& c) {
  std::string name = FileNameOf(c.CurrentFileName);
  // Cuts only the last extension and keeps a leading dot: "a.b.cfg" gives "a.b.pdf", ".cfg" gives
  // ".cfg.pdf", and an empty name gives "default.pdf".
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return (name.empty() ? std::string("default") : name) + ".pdf";
}

std::string ReportTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // Both branches fill the local tm here instead of a shared static one; the Windows call takes
  // its arguments in the reverse order.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
  return text;
}

}  // namespace zv
