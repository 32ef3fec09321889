#pragma once
// The "События" page of the main window: the event table, with the event parameters dialog
// (TForm2) for the selected row and the filter that hides the event slots the loops leave
// unused.
#include "editor/editor_page.h"
#include "editor/report_list.h"

class QTableWidget;

namespace zv {

class TForm2;

class EventsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit EventsPage(EditorContext& context, QWidget* parent = nullptr);

  // The configuration was replaced: the dialog closes (its event may be gone), the list refills.
  void Refresh() override;
  void Shown() override;   // refills a stale list
  void Hidden() override;  // closes the dialog

  // Shows event e's row again from its record (the dialog changed it).
  void ShowEventRow(int event);

 private:
  void RefillList();
  void FillRow(int row);
  int SelectedEvent() const;
  TForm2* Form2();
  void ChangeEvntParam();
  void EventSelectItem();
  void EventContextPopup(const QPoint& pos);
  void ChangeEvntFlag();

  QTableWidget* Event;
  EventRows rows_;
};

}  // namespace zv
