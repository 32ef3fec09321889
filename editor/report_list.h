#pragma once
// The report-style lists of the events and reports pages: read-only rows selected whole, grid
// lines, no row header, context menu requests passed to the page.
#include <QStringList>
#include <functional>
#include <vector>

class QTableWidget;
class QWidget;

namespace zv {

QTableWidget* MakeReportList(QWidget* parent, const char* name);
// A column width given for the small standard font of the device's engineers' machines,
// widened in proportion for a larger font so that the texts it was made for still fit.
int ColumnWidth(const QWidget* list, int width);
// Writes the texts of a row, creating its cells where they are missing.
void SetRowTexts(QTableWidget* list, int row, const QStringList& texts);

// Which event each row of such a list shows.
class EventRows {
 public:
  // Gives the list one row per event of `events`, each filled by `fillRow`.
  void Refill(QTableWidget* list, std::vector<int> events, const std::function<void(int)>& fillRow);
  // The event of a row, -1 for none.
  int EventOf(int row) const;
  // Rows of event e (none when it is not listed).
  std::vector<int> RowsOf(int event) const;
  int Count() const { return int(events_.size()); }
  const std::vector<int>& Events() const { return events_; }

 private:
  std::vector<int> events_;
};

}  // namespace zv
