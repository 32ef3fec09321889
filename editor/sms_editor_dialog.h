#pragma once
// The SMS editor "Sms": the substrings, the SMS header and the messages with their sample
// texts for a new event and for its restoration. Non-modal, it edits the configuration's lists
// directly and keeps its selection between showings.
#include <QDialog>
#include <array>

#include "editor/editor_context.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

struct SmsStringRec;

class TForm7 : public QDialog {
  Q_OBJECT

 public:
  enum Section { kSubstrings = 0, kHeader = 1, kMessages = 2 };

  explicit TForm7(EditorContext& context, QWidget* parent = nullptr);

  // "Редактор Sms сообщений": rebuilds the list and shows the window.
  void ShowEditor();
  // The event dialog opens the editor on message `index` (from 1).
  void OpenOnMessage(int index);
  // The lists were replaced as a whole (defaults, "Новый", a file, the device): a visible editor
  // shows them again, its selection kept within them.
  void ListsReplaced();
  void RebuildSmsList();

  int SelectedSection() const { return section_; }
  int SelectedIndex() const { return index_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void SmsSelectItem();
  void Edit1Change(const QString& text);
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  // The list and record of a selection; nullptr on a section row or past a list's end.
  std::vector<SmsStringRec>* ListOf(int section) const;
  SmsStringRec* Record(int section, int index) const;
  void ClampSelection();
  QTreeWidgetItem* AddSectionRow(int section, const char* caption);
  QTreeWidgetItem* AddTemplateRow(int section, int index, const SmsStringRec& rec);
  void SetRowTexts(QTreeWidgetItem* row, int section, int index, const std::string& text);
  // The previews and their counters; "Error" for a refused text.
  void ShowPreviews(const std::string& text);
  void ShowCounter(QLabel* counter, const std::string& expansion);
  void ShowRefused();
  void ClearEdits();
  // An open event parameters dialog shows the lists as they are now.
  void RefreshEventDialog();
  // Refuses with a warning when the device cannot number one more text of `section`.
  bool RoomForOneMore(int section);

  EditorContext& context_;
  QTreeWidget* Sms;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;

  int section_ = kSubstrings;
  int index_ = 0;  // from 1; 0 = the section row
};

}  // namespace zv
