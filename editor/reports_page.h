#pragma once
// The "Отчёты" page of the main window: which destinations receive which events, one row per
// listed event and one column per destination that has a routing bit.
#include "editor/editor_page.h"
#include "editor/report_list.h"

class QTableWidget;

namespace zv {

class ReportsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit ReportsPage(EditorContext& context, QWidget* parent = nullptr);

  void Refresh() override;
  void Shown() override;  // refills a stale table; names the columns again

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RefillTable();
  // The destination columns keep their numbers as captions; the name shows as the tip.
  void NameDestinationColumns();
  void FillRow(int row);
  void EventAddresColumnClick(int column);
  void EventAddresDblClick(const QPoint& viewportPos);

  QTableWidget* EventAddres;
  EventRows rows_;
};

}  // namespace zv
