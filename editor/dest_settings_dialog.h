#pragma once
// Destination settings dialog: the name and common options of a new destination, set before
// it joins the destination list.
#include <QDialog>

#include "editor/editor_context.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv {

class TForm5 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm5(EditorContext& context, QWidget* parent = nullptr);

  // Shows the dialog modally for a destination that is not in the list yet. True when the user
  // pressed "Добавить"; `destination` then holds what was set, otherwise it is left as it was.
  bool AskNewDestination(DestinationRec& destination);

  // Closing in any way: the visible state of "больше не показывать" decides whether the dialog
  // is offered again.
  void done(int result) override;

 private:
  void Load();
  void ShowDeliveryMode(int mode);
  void ShowConfirmWait();
  void CommitConfirmWait(const QString& text);

  EditorContext& context_;
  DestinationRec record_;  // the copy being edited
  int typing_ = 0;         // ComboBox2's own typing flag

  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QLabel* Label4;
  QComboBox* ComboBox1;
  QLabel* Label5;
  QComboBox* ComboBox2;
  QLabel* Label56;
  QComboBox* ComboBox31;
  QCheckBox* CheckBox3;
  QPushButton* Button1;
  QPushButton* Button2;
};

}  // namespace zv
