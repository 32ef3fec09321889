#pragma once
// The "Шлейфы" page of the main window: the four loops, their kinds, options, times and
// interval tables. The rules (kind defaults, the events a table gives a loop, typed values)
// live in model/loop_events.h and model/loop_values.h.
#include "editor/editor_page.h"
#include "model/interval_match.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

class LoopsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit LoopsPage(EditorContext& context, QWidget* parent = nullptr);

  // The loop tree again, no loop selected (after the configuration or the interval tables
  // were replaced).
  void Refresh() override;

 private:
  void BuildTree();
  QGroupBox* BuildGuardStub();
  QGroupBox* BuildFireStub();
  QGroupBox* BuildButtonStub();
  QWidget* BuildPanel4();
  QWidget* BuildPanel3();
  void AttachDelayCombo(QComboBox* box, int param);
  void AttachLatchCombo(QComboBox* box, int option);

  void RebuildLoopTree();
  void HsTreeChange();
  void HsTreeContextPopup(const QPoint& pos);
  void IntervalContextPopup(const QPoint& globalPos);
  void ShowLoop();
  void ShowIntervalLabel(int table);
  void ShowIntervals();
  void FillGuardStub();
  void SetKind(LoopKind kind);
  void ChangeInterval(int table);
  QString RootText(int loop) const;

  // Fields of the current loop; nullptr while no loop is selected.
  uint8_t* Param(int base);
  uint8_t* LoopFlags() { return Param(param::LoopFlags); }
  uint8_t* LoopGroups() { return Param(param::LoopGroups); }

  int CurrentLoop = -1;

  QTreeWidget* HsTree;
  QWidget* HsPanel;
  QGroupBox* GuardStub;
  QCheckBox *CheckBox20, *CheckBox28, *CheckBox22, *CheckBox23, *CheckBox24, *CheckBox29;
  QLabel *Label14, *Label15, *Label24, *Label41, *Label42;
  QComboBox *ComboBox11, *ComboBox12, *ComboBox28, *ComboBox29;
  QCheckBox *CheckBox21, *CheckBox25, *CheckBox26, *CheckBox27;
  QGroupBox* FireStub;
  QCheckBox *CheckBox31, *CheckBox32, *CheckBox34, *CheckBox30;
  QLabel *Label25, *Label26;
  QComboBox *ComboBox15, *ComboBox16;
  QGroupBox* ButtonStub;
  QCheckBox *CheckBox33, *CheckBox35, *CheckBox37, *CheckBox36;
  QLabel* Label44;
  QComboBox* ComboBox27;
  QWidget* Panel4;
  QLabel *Label23, *Label54;
  QComboBox* ComboBox14;
  QWidget* Panel3;
  QLabel* Label21;
  QTreeWidget* IntList;
  QPlainTextEdit* Memo1;
};

}  // namespace zv
