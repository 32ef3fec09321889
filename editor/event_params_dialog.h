#pragma once
// The event parameters dialog: edits one event of EventList in place, beside the events list,
// which it keeps in step through EventEdited. Non-modal and above the main window; it follows
// the list's selection while it is open.
#include <QDialog>

#include "editor/bind.h"
#include "editor/editor_context.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zv {

struct EventRec;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(EditorContext& context, QWidget* parent = nullptr);

  // Shows event e and opens the dialog centred on the screen; an event outside the list does
  // nothing.
  void OpenOnEvent(int event);
  // While open, shows event e instead.
  void FollowEvent(int event);
  // The message texts changed elsewhere (the SMS editor closed): an open dialog shows them.
  void RefreshIfOpen();
  // The event shown, or -1 while closed.
  int CurrentEvent() const { return current_; }

 signals:
  // The user changed event e; its row of the list shows it again.
  void EventEdited(int event);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void Build();
  void BindControls();
  EventRec* Current();
  void Fill();
  void FillMessageChoices();
  void FillDestinations();
  // Every edit: the loop of the event is marked, the row updated.
  void Edited();
  void MaskEdit4Change(QLineEdit* edit, int32_t& (EventRec::*field)(), int digits);
  void ComboBox1Change(int index);
  void evDestListClickCheck(QListWidgetItem* item);
  void OpenSmsEditor(int32_t (EventRec::*message)() const);

  EditorContext& context_;
  Bindings bind_;
  int current_ = -1;

  QComboBox* ComboBox1;   // restoration "Есть" / "Нет"
  QLineEdit* MaskEdit4;   // code
  QLineEdit* MaskEdit1;   // section
  QLineEdit* MaskEdit2;   // zone
  QComboBox* ComboBox4;   // voice message of a new event
  QComboBox* ComboBox3;   // voice message of the restoration
  QComboBox* ComboBox5;   // SMS of a new event
  QComboBox* ComboBox6;   // SMS of the restoration
  QPushButton* Button1;
  QPushButton* Button2;
  QListWidget* evDestList;
};

}  // namespace zv
