#pragma once
// The configuration report: what a configuration holds, in the words of the window's pages and
// in the order of its tabs, as titled sections of tables. Texts are UTF-8. The report is only
// data; report_html.h and the renderers turn it into a document.
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

// A table of a section. Without a header it is a list of "label | value" rows.
struct ReportTable {
  std::string Caption;  // may be empty
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;

  bool operator==(const ReportTable&) const = default;
};

struct ReportSection {
  std::string Title;
  std::vector<ReportTable> Tables;

  bool operator==(const ReportSection&) const = default;
};

struct Report {
  std::string Title;
  std::vector<ReportSection> Sections;

  bool operator==(const Report&) const = default;
};

struct ReportOptions {
  // The file the configuration came from, or kReadFromDevice.
  std::string Origin;
  // Date and time of printing, as the header shows it.
  std::string PrintedAt;
  // Passwords, the SIM PIN and key codes in the clear instead of kHiddenSecret.
  bool WithSecrets = false;
};

inline constexpr const char* kReportTitle = "Конфигурация Вирел-2";
inline constexpr const char* kReadFromDevice = "Считано с устройства";
inline constexpr const char* kHiddenSecret = "••••";
inline constexpr const char* kWithSecretsCaption = "Печатать пароли";

Report BuildReport(const Configuration& c, const ReportOptions& options);

// Where the configuration came from, as the header names it: the settings file's name without
// its folder, or kReadFromDevice after reading the device.
std::string ReportOrigin(const Configuration& c);
// The name the report of `c` is saved under: the settings file's name with ".pdf".
std::string ReportFileName(const Configuration& c);

// "13.12.2026 14:05" for the current local time.
std::string ReportTimeNow();

}  // namespace zv
