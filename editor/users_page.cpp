/*
 * Shows the configuration's users as rows of name, loop columns headed 1 to 4 marked "+", and a
 * key column, beside a settings box for the selected user. currentUser_ is the selected row's
 * index and also the record's index in UserRecList, because rows are built in list order and added
 * and removed together with records. Header clicks toggle a loop for every user, double-clicks
 * toggle for one user, and the context menu adds a free user number or deletes a user. Button6
 * hands key reading to TForm3 and refreshes from its signals; Button4 replaces the list with the
 * users read from the device.
 */
#include "editor/users_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/device_run.h"
#include "editor/dialog_set.h"
#include "editor/flag_boxes.h"
#include "editor/grid_lines_delegate.h"
#include "editor/key_read_dialog.h"
#include "editor/list_hit_test.h"
#include "editor/number_edit.h"
#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "link/com_port.h"
#include "link/user_tables.h"
#include "model/page_texts.h"
#include "model/user_rules.h"

namespace zv {

namespace {

// Columns 1 to kLoopColumns are loops and kKeyColumn the key.
constexpr int kNameColumn = 0;

// An empty cell means off.
QString Plus(bool on) { return on ? QStringLiteral("+") : QString(); }

// Given to LimitTyping so that only ASCII digits can be typed into the password.
bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

}  // namespace

UsersPage::UsersPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet8", "Пользователи", parent) {
  UserList = Named(new QTreeWidget(this), "UserList");
  UserList->setRootIsDecorated(false);
  UserList->setUniformRowHeights(true);
  UserList->setAllColumnsShowFocus(true);
  UserList->setSelectionBehavior(QAbstractItemView::SelectRows);
  UserList->setSelectionMode(QAbstractItemView::SingleSelection);
  UserList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  UserList->setContextMenuPolicy(Qt::CustomContextMenu);
  UserList->setHeaderLabels({U(user_text::kUsers), "1", "2", "3", "4", U(user_text::kKeyColumn)});
  UserList->setItemDelegate(new GridLinesDelegate(UserList));
  QHeaderView* header = UserList->header();
  header->setSectionsClickable(true);
  header->setSectionsMovable(false);
  header->setStretchLastSection(true);
  // Lets the 22-pixel loop columns stay that narrow.
  header->setMinimumSectionSize(22);
  UserList->setColumnWidth(kNameColumn, 160);
  for (int column = 1; column <= kLoopColumns; ++column) {
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    UserList->setColumnWidth(column, 22);
    UserList->headerItem()->setTextAlignment(column, Qt::AlignCenter);
  }

  GroupBox2 = Named(new QGroupBox(U("Параметры пользователя"), this), "GroupBox2");
  Label1 = Named(new QLabel(U(user_text::kPassword), GroupBox2), "Label1");
  Edit9 = Named(new QLineEdit(GroupBox2), "Edit9");
  LimitTyping(Edit9, kMaxPasswordDigits, IsDigitByte);
  Label35 = Named(new QLabel(U(user_text::kTouchMemory), GroupBox2), "Label35");
  Edit11 = Named(new QLineEdit(GroupBox2), "Edit11");
  // The key code is only shown here; Button6 and the key dialog change it.
  Edit11->setReadOnly(true);
  Edit11->setEnabled(false);
  Button6 = Named(new QPushButton(U("Считать"), GroupBox2), "Button6");
  CheckBox46 = Named(new QCheckBox(U(user_text::kResetsManualStart.Caption), GroupBox2), "CheckBox46");
  CheckBox43 = Named(new QCheckBox(U(user_text::kAndLogic.Caption), this), "CheckBox43");
  Button4 = Named(new QPushButton(U("Считать описания"), this), "Button4");
  ReadProgress = Named(new QProgressBar(this), "ReadProgress");
  ReadProgress->setTextVisible(false);
  ReadProgress->hide();

  auto* settings = new QGridLayout(GroupBox2);
  settings->addWidget(Label1, 0, 0, 1, 2);
  settings->addWidget(Edit9, 1, 0, 1, 2);
  settings->addWidget(Label35, 2, 0, 1, 2);
  settings->addWidget(Edit11, 3, 0);
  settings->addWidget(Button6, 3, 1);
  settings->addWidget(CheckBox46, 4, 0, 1, 2);
  settings->setRowStretch(5, 1);

  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox2);
  right->addWidget(CheckBox43);
  right->addWidget(Button4, 0, Qt::AlignLeft);
  right->addWidget(ReadProgress);
  right->addStretch();
  auto* page = new QHBoxLayout(this);
  page->addWidget(UserList, 1);
  page->addLayout(right, 1);

  // The getter runs against the current user each time and gives nullptr while no user is
  // selected.
  bind_.Flag(CheckBox46, [this]() -> int32_t* {
    UserRec* user = CurrentUser();
    return user ? &user->UserFlags() : nullptr;
  }, user_text::kResetsManualStart.Bit);
  // Bound to a flag of the whole configuration, not of a user.
  BindLineFlag(bind_, CheckBox43, Config(), user_text::kAndLogic.Bit);

  connect(UserList, &QTreeWidget::itemSelectionChanged, this, &UsersPage::UserListChange);
  connect(Edit9, &QLineEdit::textEdited, this, &UsersPage::Edit9Changed);
  connect(Edit9, &QLineEdit::editingFinished, this, &UsersPage::Edit9Exit);
  connect(header, &QHeaderView::sectionClicked, this, &UsersPage::UserListColumnClick);
  // Watched on the viewport, where the tree's mouse events arrive.
  UserList->viewport()->installEventFilter(this);
  connect(UserList, &QWidget::customContextMenuRequested, this, &UsersPage::UserListContextPopup);
  connect(Button6, &QPushButton::clicked, this, &UsersPage::Button6Click);
  connect(Button4, &QPushButton::clicked, this, &UsersPage::Button4Click);
}

void UsersPage::Refresh() { FillPage(); }

bool UsersPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == UserList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    UserListDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
    // Consumed, so the tree does not act on the double-click itself.
    return true;
  }
  return EditorPage::eventFilter(watched, event);
}

void UsersPage::Shown() { FillPage(); }

UserRec* UsersPage::CurrentUser() {
  auto& users = Config().UserRecList;
  // The -1 of no selection, or an index past the list, gives null.
  if (currentUser_ < 0 || size_t(currentUser_) >= users.size()) return nullptr;
  return &users[size_t(currentUser_)];
}

void UsersPage::FillRow(QTreeWidgetItem* row, UserRec& user) {
  row->setText(kNameColumn, U(UserDisplayName(user.UserNumber())));
  for (int column = 1; column <= kLoopColumns; ++column) {
    row->setText(column, Plus(ControlsLoop(user, column)));
    row->setTextAlignment(column, Qt::AlignCenter);
  }
  row->setText(kKeyColumn, Plus(user.KeyPresent() != 0));
}

void UsersPage::RebuildRows() {
  auto& users = Config().UserRecList;
  // Refreshes rows in place up to the shorter of rows and records, keeping the selection.
  for (int i = 0; i < UserList->topLevelItemCount() && size_t(i) < users.size(); ++i)
    FillRow(UserList->topLevelItem(i), users[size_t(i)]);
}

// Refilling: no current user, the settings disabled, one row per user in list order.
void UsersPage::FillPage() {
  // Reset before the rows are cleared.
  currentUser_ = -1;
  {
    // Keeps clear from reaching UserListChange.
    QSignalBlocker blocker(UserList);
    UserList->clear();
    for (UserRec& user : Config().UserRecList) FillRow(new QTreeWidgetItem(UserList), user);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label35, Edit9, Button6, CheckBox46})
    w->setEnabled(false);
  ShowText(Edit9, QString());
  Edit9->setPlaceholderText(QString());
  ShowText(Edit11, QString());
  Label35->setText(U(user_text::kTouchMemory) + U(" "));
  // Refreshes CheckBox46, now with no user, and CheckBox43.
  bind_.FillAll();
}

void UsersPage::UserListChange() {
  const QList<QTreeWidgetItem*> selected = UserList->selectedItems();
  // An empty selection leaves currentUser_ as it is.
  if (selected.isEmpty()) return;
  currentUser_ = UserList->indexOfTopLevelItem(selected.front());
  ShowUser();
}

// Shows the current user's settings.
void UsersPage::ShowUser() {
  UserRec* user = CurrentUser();
  if (!user) return;
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label35, Edit9, Button6, CheckBox46})
    w->setEnabled(true);
  // The password field is filled from the record's Name.
  ShowText(Edit9, FromCp1251(user->Name));
  // A device password that is no digits is kept as it is until a password is typed.
  Edit9->setPlaceholderText(HasKeptPassword(*user) && user->Name.empty()
                                ? U(user_text::kKeptPassword)
                                : QString());
  ShowText(Edit11, U(KeyCodeText(*user)));
  bind_.FillAll();
}

// Every change stores a password of digits only, at most six.
void UsersPage::Edit9Changed(const QString& text) {
  UserRec* user = CurrentUser();
  // ToCp1251 gives an empty optional for text it cannot encode.
  const std::optional<std::string> bytes = ToCp1251(text);
  // Text that fails IsUserPassword is not stored while typing; Edit9Exit handles it when the field
  // is left.
  if (!user || !bytes || !IsUserPassword(*bytes)) return;
  SetUserPassword(*user, *bytes);
}

// Leaving stores a valid text; anything else shows the stored password again.
void UsersPage::Edit9Exit() {
  UserRec* user = CurrentUser();
  // isModified is set only by user edits; resetting it makes a repeated editingFinished do
  // nothing.
  if (!user || !Edit9->isModified()) return;
  Edit9->setModified(false);
  const std::optional<std::string> bytes = ToCp1251(Edit9->text());
  if (bytes && IsUserPassword(*bytes))
    SetUserPassword(*user, *bytes);
  else
    ShowText(Edit9, FromCp1251(user->Name));
}

void UsersPage::UserListColumnClick(int column) {
  // Clicks on the name and key headers are ignored.
  if (column < 1 || column > kLoopColumns) return;
  ToggleLoopForAll(Config().UserRecList, column);
  RebuildRows();
}

void UsersPage::UserListDblClick(const QPoint& viewportPos) {
  // The press before a double-click has already selected the row under the cursor, so the current
  // user is the hit row.
  const ListHit hit = HitTest(UserList, viewportPos);
  UserRec* user = CurrentUser();
  // Hits outside any column and on the key column are ignored.
  if (!user || hit.Column < 0 || hit.Column == kKeyColumn) return;
  ToggleUserLoops(*user, hit.Column);
  // Only this row changes, so only it is refilled.
  FillRow(UserList->topLevelItem(currentUser_), *user);
}

void UsersPage::UserListContextPopup(const QPoint& pos) {
  std::vector<PopupItem> add;
  // One entry per free user number.
  for (int number : FreeUserNumbers(Config().UserRecList))
    add.emplace_back(U(UserDisplayName(number)), [this, number] { addUser(number); });
  std::vector<PopupItem> items{PopupItem::Sub(U("Добавить пользователя"), std::move(add))};
  UserRec* user = CurrentUser();
  // The engineer user gets no delete entry, and delUser refuses it as well.
  if (user && user->UserNumber() != kEngineerUser)
    items.emplace_back(U("Удалить: ") + UserList->topLevelItem(currentUser_)->text(0), [this] { delUser(); });
  ShowPopupMenu(context_.DestMenu, items, UserList->viewport()->mapToGlobal(pos));
}

void UsersPage::addUser(int number) {
  // Record and row are both appended, keeping their indices equal.
  Config().UserRecList.push_back(NewUser(number));
  auto* row = new QTreeWidgetItem(UserList);
  FillRow(row, Config().UserRecList.back());
  // Selecting runs UserListChange, which sets currentUser_ to the new last index.
  UserList->setCurrentItem(row);  // selecting shows its settings
}

void UsersPage::delUser() {
  auto& users = Config().UserRecList;
  UserRec* user = CurrentUser();
  if (!user || user->UserNumber() == kEngineerUser) return;
  const int removed = currentUser_;
  users.erase(users.begin() + removed);
  {
    // Keeps the selection change of the removal from setting currentUser_ to an index that has
    // shifted.
    QSignalBlocker blocker(UserList);
    delete UserList->takeTopLevelItem(removed);
  }
  currentUser_ = -1;
  // Selects the row before the removed one, or the new first row: removing row 3 selects row 2,
  // removing row 0 selects the new row 0.
  UserList->setCurrentItem(UserList->topLevelItem(std::max(0, removed - 1)));
}

void UsersPage::Button6Click() {
  if (!CurrentUser() || !context_.Dialogs || !context_.Dialogs->Form3) return;
  TForm3* dialog = context_.Dialogs->Form3;
  // UniqueConnection keeps repeated clicks from connecting the signals again.
  connect(dialog, &TForm3::KeyStored, this, &UsersPage::KeysChanged, Qt::UniqueConnection);
  connect(dialog, &TForm3::Closed, this, &UsersPage::KeyReadEnded, Qt::UniqueConnection);
  dialog->ReadKeyFor(currentUser_);
}

void UsersPage::KeysChanged() { RebuildRows(); }

void UsersPage::KeyReadEnded() {
  // Only while a row is still selected.
  if (!UserList->selectedItems().isEmpty()) ShowUser();
}

// "Считать описания": the users the device holds replace the list only when all three tables
// were read; the page is refilled in every case.
void UsersPage::Button4Click() {
  bool read = false;
  {
    // The guard locks the pages and holds the progress bar until the closing brace ends the run.
    DeviceRunGuard run(context_.DeviceRuns, DeviceRunGuard::LockPages, ReadProgress);
    ReadProgress->show();
    ReadProgress->setValue(0);
    UserTables tables;
    // An empty password is used when no provider is set.
    const std::string password = context_.EngineerPassword ? context_.EngineerPassword() : "";
    read = RunWithAccess(*context_.Port, password, {}, [&](const DeviceLink& link) {
             return ReadUserTables(link, tables);
           }) == kDeviceOk;
    // Decoded only after a full read, so a failed read keeps the old list.
    if (read) Config().UserRecList = DecodeUserTables(tables);
  }
  ReadProgress->hide();
  // The refill clears the selection and disables the settings.
  FillPage();
  if (read) context_.Messages.Success("Описания пользователей считаны");
}

}  // namespace zv
