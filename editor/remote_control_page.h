#pragma once
// The "Управление" page of the main window: the work phones, the tree of remote commands and
// phone parameters with the phones bound to each, command passwords and the per-phone modes of
// the call-control item.
#include <array>

#include "editor/editor_page.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

class NumberEdit;
struct RemoteCtrlRec;

class RemoteControlPage : public EditorPage {
  Q_OBJECT

 public:
  explicit RemoteControlPage(EditorContext& context, QWidget* parent = nullptr);

  void Refresh() override;
  void Shown() override;  // TabSheet9Show

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Selection {
    int Root = -1;   // 0 commands, 1 phone parameters, -1 none
    int Child = -1;  // -1 for a root
  };
  void BuildTree();
  Selection Selected() const;
  RemoteCtrlRec* SelectedRecord();
  bool OnCallControlItem() const;

  void TabSheet9Show();
  void RemCtrlChange();
  void RemFhoneClickCheck(QListWidgetItem* item);
  void RemFhoneClick();
  void RefreshModeControls();
  void Edit20Change(const QString& text);
  void ComboBox25Change(int index);
  void ComboBox26Change(int index);
  bool Edit19KeyPress(QLineEdit* edit, NumberEdit* number, const QString& key);

  QTreeWidget* RemCtrl;
  QFrame* Panel5;
  QLabel* Label48;
  QListWidget* RemFhone;
  QLabel* Label47;
  QLineEdit* Edit20;
  QLabel* Label40;
  QComboBox* ComboBox25;
  QLabel* Label38;
  QComboBox* ComboBox26;
  QGroupBox* GroupBox3;
  QLineEdit *Edit12, *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit27;
  QCheckBox* CheckBox44;
  QCheckBox* CheckBox45;

  std::array<QLineEdit*, 9> phoneEdits_{};
  std::array<NumberEdit*, 9> numbers_{};
};

}  // namespace zv
