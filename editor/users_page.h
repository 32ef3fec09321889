#pragma once
// The "Пользователи" page of the main window: users, passwords and touch-memory keys, the
// reading of a key presented to the device (TForm3) and of the users the device holds.
#include "editor/editor_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

struct UserRec;

class UsersPage : public EditorPage {
  Q_OBJECT

 public:
  explicit UsersPage(EditorContext& context, QWidget* parent = nullptr);

  void Refresh() override;
  void Shown() override;  // TabSheet8Show

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The key dialog stored a key: rebuild the rows of the users whose key changed.
  void KeysChanged();
  // The key dialog closed: show the current user's settings again.
  void KeyReadEnded();

  void FillPage();
  void FillRow(QTreeWidgetItem* row, UserRec& user);
  void RebuildRows();
  UserRec* CurrentUser();
  void ShowUser();

  void UserListChange();
  void Edit9Changed(const QString& text);
  void Edit9Exit();
  void UserListColumnClick(int column);
  void UserListDblClick(const QPoint& viewportPos);
  void UserListContextPopup(const QPoint& pos);
  void addUser(int number);
  void delUser();
  void Button6Click();
  void Button4Click();

  QTreeWidget* UserList;
  QGroupBox* GroupBox2;
  QLabel* Label1;
  QLineEdit* Edit9;
  QLabel* Label35;
  QLineEdit* Edit11;
  QPushButton* Button6;
  QCheckBox* CheckBox46;
  QCheckBox* CheckBox43;
  QPushButton* Button4;
  QProgressBar* ReadProgress;  // shown while "Считать описания" reads

  int currentUser_ = -1;  // index in UserRecList
};

}  // namespace zv
