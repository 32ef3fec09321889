// The configuration report of the largest configuration the device takes: eight destinations
// with their phones, 60 SMS messages, every event routed to every destination. Prints the time
// to build the report, its HTML page and its PDF, each as a ratio to the time of opening its
// settings file (the median of several runs each). With a file name it also writes the PDF
// there, to look at its pages.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/replace_file.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "model/text_1251.h"
#include "report/report.h"
#include "report/report_html.h"
#include "report_render/report_pdf.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace {

using namespace zv;

// Each destination gets this many phones, so the phone tables of the report hold kMaxDestinations
// times four rows.
constexpr int kPhonesPerDestination = 4;
// The events below refer to these messages by number, from 1 to 60.
constexpr size_t kSmsMessages = 60;

// Reads ZavIved.ini from the folder named by ZV_BINARY_DIR, or from the current folder when that
// variable is unset. Each call builds its own DefaultsFile: one is used for SetDefaults and
// another for opening the file.
DefaultsFile Defaults() {
  const char* dir = std::getenv("ZV_BINARY_DIR");
  return DefaultsFile(std::string(dir ? dir : ".") + "/ZavIved.ini");
}

Configuration Largest() {
  Configuration c;
  SetDefaults(c, Defaults());
  // SetDefaults may fill in destinations of its own, so the list is emptied to leave exactly
  // kMaxDestinations of them.
  c.DestinationList.clear();
  for (int d = 0; d < kMaxDestinations; ++d) {
    DestinationRec dest;
    // The UTF-8 literals are converted to CP1251, so the report has to carry non-ASCII text
    // through building, HTML and PDF.
    dest.Name = Utf8ToCp1251("Пульт централизованного наблюдения № " + std::to_string(d + 1));
    dest.DestFlags() = 0x88;
    dest.SetConfirmWait(30);
    dest.SetDeliveryLimit(1);
    for (int p = 0; p < kPhonesPerDestination; ++p) {
      PhoneRec phone;
      phone.Name = Utf8ToCp1251("Дежурный, телефон " + std::to_string(p + 1));
      // The destination and phone indices are appended, so every phone gets its own number; for
      // example, d = 2 and p = 3 give "84951234523".
      phone.Dial = "849512345" + std::to_string(d) + std::to_string(p);
      phone.SetFormats(0x31);
      phone.PhoneFlags() = 0xD0;
      dest.Phones.push_back(phone);
    }
    c.DestinationList.push_back(dest);
  }
  c.SmsMessageList.resize(kSmsMessages);
  for (size_t m = 0; m < kSmsMessages; ++m)
    c.SmsMessageList[m].Name = Utf8ToCp1251("Объект %(insEvNum): сообщение " + std::to_string(m + 1));
  // Each event gets the full destination mask. Its new and restore messages cycle through 1..60:
  // event 59 gets message 60 for new and message 1 for restore, since (59 + 1) % 60 is 0.
  for (size_t e = 0; e < c.EventList.size(); ++e) {
    c.EventList[e].DestMask() = 0xFF;
    c.EventList[e].SmsNew() = int32_t(1 + e % kSmsMessages);
    c.EventList[e].SmsRestore() = int32_t(1 + (e + 1) % kSmsMessages);
  }
  return c;
}

// Returns the median of `runs` timings. With 21 runs that is the eleventh fastest, so a few slow
// outliers do not move the result.
double Seconds(const std::function<void()>& run, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  test::TempDir dir;
  Configuration c = Largest();
  std::string error;
  const std::string path = dir.File("largest.dat");
  if (!SaveSettingsFile(c, path, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const DefaultsFile defaults = Defaults();
  test::RecordingFeedback feedback;
  Configuration opened;
  // Opening the saved file is the unit for every printed ratio, so the speed of the machine
  // largely cancels out.
  const double open = Seconds([&] { OpenSettingsFile(opened, defaults, path, feedback); }, 21);
  const ReportOptions options{ReportOrigin(opened), ReportTimeNow(), false};
  Report report;
  std::string html, pdf;
  const double build = Seconds([&] { report = BuildReport(opened, options); }, 21);
  const double page = Seconds([&] { html = ReportHtml(report); }, 21);
  std::string warm;
  ReportPdf(report, warm, error);  // the first run starts Qt's font system
  // Only five runs are timed here, and the warm-up call above is not among them.
  const double render = Seconds([&] { ReportPdf(report, pdf, error); }, 5);
  // Counts the rows of every table in every section; the count is only printed.
  size_t rows = 0;
  for (const ReportSection& s : report.Sections)
    for (const ReportTable& t : s.Tables) rows += t.Rows.size();
  std::printf("largest configuration: %zu destinations x %d phones, %zu SMS messages, %zu events "
              "routed to all; %zu report rows, HTML %zu bytes, PDF %zu bytes\n",
              opened.DestinationList.size(), kPhonesPerDestination, opened.SmsMessageList.size(),
              opened.EventList.size(), rows, html.size(), pdf.size());
  std::printf("open file       %8.4f s\n", open);
  std::printf("build report    %8.4f s, ratio to opening %6.2f\n", build, build / open);
  std::printf("HTML page       %8.4f s, ratio to opening %6.2f\n", page, page / open);
  std::printf("PDF from report %8.4f s, ratio to opening %6.2f (its HTML, two layouts, painting)\n", render,
              render / open);
  std::printf("report to PDF   %8.4f s in all (must stay under 1 s)\n", build + render);
  // The PDF from the last timed run is written to the optional path. A failed write only prints
  // the error and leaves the exit status alone.
  if (argc > 1 && !ReplaceFileContents(argv[1], pdf, error)) std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
  // The exit status is 1 once building plus rendering reach one second, which makes the bench fail
  // as a test.
  return build + render < 1.0 ? 0 : 1;
}
