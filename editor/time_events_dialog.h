#pragma once
// Time events dialog: events raised daily or on a day of the month at a set time. A tree of
// events with their trigger times beside a day chooser and a time picker; every change goes
// straight into TimeEventList. Every opening rebuilds the tree from the list.
#include <QDialog>

#include "editor/editor_context.h"

class QComboBox;
class QGroupBox;
class QMenu;
class QTime;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

struct TimeEventRec;

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(EditorContext& context, QWidget* parent = nullptr);

  // Rebuilds the tree from TimeEventList, with nothing selected and the pickers disabled.
  void Prepare();

 signals:
  // Time events were added or removed: the test boxes of the general page follow them.
  void TimeEventsChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddEventNode(int event);
  void EvSelectChange(QTreeWidgetItem* node);
  void DateChange(int index);
  void TimeChange(const QTime& time);
  void TimeMenuPopup(const QPoint& pos);
  void AddEventTime();
  void DelEventTime();
  void ClrTimeEvent();
  // Selects the section of the time picker at its cursor, so that typed digits replace it.
  void SelectTypedSection();
  // The record a time node shows; nullptr for an event node or a node without a record.
  TimeEventRec* TimeOf(QTreeWidgetItem* node);

  EditorContext& context_;
  QTreeWidget* EvSelect;
  QGroupBox* GroupBox1;
  QComboBox* Date;
  QTimeEdit* Time;
  QMenu* TimeMenu;
  // The node whose time the picker edits; forgotten whenever its node goes.
  QTreeWidgetItem* remembered_ = nullptr;
};

}  // namespace zv
