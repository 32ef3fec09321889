// The SMS editor: previews and counters, refused self-references, deletions that renumber,
// the device's limits, and a kept selection that never outlives replaced lists.
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/main_window.h"
#include "editor/event_params_dialog.h"
#include "editor/qt_text.h"
#include "editor/sms_editor_dialog.h"
#include "model/sms_editing.h"
#include "model/sms_template.h"
#include "model/text_1251.h"
#include "support/child_process.h"
#include "support/gui_session.h"
#include "support/gui_user.h"
#include "support/widget_pixels.h"

using zv::U;
using zv::test::Type;

namespace {

// Converts a UTF-8 literal into the Windows-1251 bytes that the config keeps its names in, so
// expected texts can be compared with `Name` fields directly.
std::string Cp(const char* utf8) { return zv::Utf8ToCp1251(utf8); }

}  // namespace

// Each test gets its own `GuiSession` from `init` and loses it in `cleanup`, so changes one test
// makes to the config never reach the next.
class SmsEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    session_ = std::make_unique<zv::test::GuiSession>();
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    // Form7 is the editor under test. The "Sms2" action must make it visible, which `init` checks
    // before any test runs.
    editor_ = form_->Dialogs().Form7;
    Trigger("Sms2");
    QVERIFY(editor_->isVisible());
  }
  // Destroying the session closes its windows. That leaves `form_` and `editor_` pointing at
  // nothing until the next `init` sets them again.
  void cleanup() { session_.reset(); }

  void listShowsTheThreeSectionsWithPreviews() {
    auto& c = form_->Config();
    QTreeWidget* list = Child<QTreeWidget>("Sms");
    // The rows are the substrings, one header row and the messages, plus three section titles. For
    // example, 20 substrings and 30 messages give 20 + 1 + 30 + 3 = 54.
    const int rows = int(c.SmsSubstringList.size() + 1 + c.SmsMessageList.size()) + 3;
    QCOMPARE(list->topLevelItemCount(), rows);
    QCOMPARE(list->topLevelItem(0)->text(0), U("Подстроки Sms сообщений"));
    QVERIFY(list->topLevelItem(0)->font(0).bold());
    // Substring rows carry their 1-based number and a colon before the text.
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("1: ") + zv::FromCp1251(c.SmsSubstringList[0].Name));
    // Row 0 is the substring title and rows 1..N are the substrings, so N + 1 is the header title
    // row.
    const int header = int(c.SmsSubstringList.size()) + 1;
    QCOMPARE(list->topLevelItem(header)->text(0), U("Заголовок Sms сообщения"));
    // The single header row shows the name of profile 6.
    QCOMPARE(list->topLevelItem(header + 1)->text(0), zv::FromCp1251(c.SmsProfileList[6].Name));
    QCOMPARE(list->topLevelItem(header + 2)->text(0), U("Sms сообщения"));
    // Before anything is typed, the counter reads zero characters against the 160 limit.
    QCOMPARE(Child<QLabel>("Label1")->text(), QStringLiteral("0:160"));

    Select(zv::TForm7::kHeader, 1);
    // Button2 deletes the selected row, so it is enabled only where a deletion is allowed.
    QVERIFY(!Child<QPushButton>("Button2")->isEnabled());  // the header cannot be deleted
    Select(zv::TForm7::kMessages, 1);
    QVERIFY(Child<QPushButton>("Button2")->isEnabled());
  }

  // Message 1's preview is what the command-line tool prints for it.
  void previewMatchesTheCommandLineTool() {
    const std::string cli = zv::test::BuiltProgram("zuzavizar-cli");
    // `BuiltProgram` returns an empty path when the tool is absent; the test is then skipped
    // rather than failed.
    if (cli.empty()) QSKIP("zuzavizar-cli is not built");
    Select(zv::TForm7::kMessages, 1);
    // Config texts are Windows-1251, so the message is turned into UTF-8 before it is passed as a
    // process argument.
    const std::string text = zv::Cp1251ToUtf8(form_->Config().SmsMessageList[0].Name);
    const zv::test::ProcessResult result = zv::test::RunProcess(
        cli, {"sms", "expand", "--defaults", form_->Paths().DefaultsPath.toStdString(), "--", text});
    QCOMPARE(result.ExitCode, 0);
    // The tool ends its output with a newline, which is appended to the preview so the two compare
    // equal.
    QCOMPARE(Child<QLineEdit>("Edit2")->text() + "\n", QString::fromStdString(result.Out));
  }

  void countersNameTheLimit() {
    Select(zv::TForm7::kMessages, 1);
    Retype(U("abc"));
    // With only Latin letters both counters show 3 characters against the 160 limit.
    QCOMPARE(Child<QLabel>("Label1")->text(), QStringLiteral("3:160"));
    QCOMPARE(Child<QLabel>("Label2")->text(), QStringLiteral("3:160"));
    Type(Child<QLineEdit>("Edit1"), U("ж"));
    // A single Cyrillic letter switches the limit to 70, so "abcж" reads 4:70.
    QCOMPARE(Child<QLabel>("Label1")->text(), QStringLiteral("4:70"));
    // Each keystroke is written back to the config at once and mirrored in the tree row.
    QCOMPARE(form_->Config().SmsMessageList[0].Name, Cp("abcж"));
    QCOMPARE(Child<QTreeWidget>("Sms")->selectedItems().first()->text(0), U("abcж"));

    // A text over its limit turns its counter red, and back once it fits.
    QLabel* counter = Child<QLabel>("Label1");
    // Exactly 70 Cyrillic letters still fit, so no red pixels are drawn; the 71st turns the
    // counter red.
    Retype(U("ж").repeated(70));
    QCOMPARE(counter->text(), QStringLiteral("70:70"));
    QCOMPARE(zv::test::PixelsLike(counter, Qt::red), 0);
    Type(Child<QLineEdit>("Edit1"), U("ж"));
    QCOMPARE(counter->text(), QStringLiteral("71:70"));
    QVERIFY(zv::test::PixelsLike(counter, Qt::red) > 5);
    // The Latin limit is checked the same way: 161 characters exceed 160.
    Retype(QStringLiteral("x").repeated(161));
    QCOMPARE(counter->text(), QStringLiteral("161:160"));
    QVERIFY(zv::test::PixelsLike(counter, Qt::red) > 5);
    Retype(U("abc"));
    QCOMPARE(zv::test::PixelsLike(counter, Qt::red), 0);
  }

  void selfReferenceIsRefusedAndTheOldTextKept() {
    auto& c = form_->Config();
    // Substring number 14 is element 13, because rows are numbered from 1 and the list from 0.
    const std::string before = c.SmsSubstringList[13].Name;
    Select(zv::TForm7::kSubstrings, 14);
    QLineEdit* edit = Child<QLineEdit>("Edit1");
    edit->end(false);
    // An unfinished reference such as "%s[14" names no substring, so every keystroke up to it is
    // accepted and stored.
    Type(edit, QStringLiteral(" %s[14"));  // each key is stored while it refers to nothing
    QCOMPARE(c.SmsSubstringList[13].Name, before + " %s[14");
    // The closing bracket completes "%s[14]" inside substring 14 itself.
    Type(edit, QStringLiteral("]"));  // now it refers to itself
    QCOMPARE(Child<QLineEdit>("Edit2")->text(), QStringLiteral("Error"));
    QCOMPARE(Child<QLineEdit>("Edit3")->text(), QStringLiteral("Error"));
    // The refused keystroke leaves the stored text as it was before the bracket.
    QCOMPARE(c.SmsSubstringList[13].Name, before + " %s[14");

    // Adding the same text as a new substring that would be number 15 referring to 15.
    const size_t count = c.SmsSubstringList.size();
    // For example, with 20 substrings the text becomes "%s[21]", and Button3 would add it as
    // substring 21, which is the number it refers to.
    Retype(QStringLiteral("%s[%1]").arg(count + 1));
    Click("Button3");
    // The addition is refused, so the list keeps its size.
    QCOMPARE(c.SmsSubstringList.size(), count);
    QCOMPARE(Child<QLineEdit>("Edit2")->text(), QStringLiteral("Error"));
  }

  void deletingRenumbersReferences() {
    auto& c = form_->Config();
    // Events refer to messages by 1-based number. Events 0..2 point at messages 1..3 so the
    // renumbering after a deletion can be traced.
    c.EventList[0].SmsNew() = 1;
    c.EventList[1].SmsNew() = 2;
    c.EventList[2].SmsNew() = 3;
    Select(zv::TForm7::kSubstrings, 2);
    Click("Button2");
    // After substring 2 is deleted, the references stored in these message texts must read with
    // the renumbered substring numbers.
    QCOMPARE(c.SmsMessageList[2].Name, Cp("Вскрытие корпуса:  %s[7]"));
    QCOMPARE(c.SmsMessageList[15].Name, Cp("%s[6]:  %s[7]"));
    // The selection index stays at 2 after the deletion.
    QCOMPARE(editor_->SelectedIndex(), 2);

    Select(zv::TForm7::kMessages, 1);
    Click("Button2");
    // The event that used the deleted message 1 drops to 0. The ones using messages 2 and 3 move
    // down to 1 and 2.
    QCOMPARE(c.EventList[0].SmsNew(), 0);
    QCOMPARE(c.EventList[1].SmsNew(), 1);
    QCOMPARE(c.EventList[2].SmsNew(), 2);
    // Deleting a message that events use marks the events as stale.
    QVERIFY(c.Marks.EventsStale);
  }

  // An open event dialog never offers message numbers of a list that has changed.
  void eventDialogFollowsDeletedMessages() {
    auto& c = form_->Config();
    c.EventList[1].SmsNew() = 3;
    zv::TForm2* dialog = form_->Dialogs().Form2;
    dialog->OpenOnEvent(1);
    auto* choices = dialog->findChild<QComboBox*>("ComboBox5");
    // The combo lists every message plus one extra entry, so index n stands for message n.
    QCOMPARE(choices->count(), int(c.SmsMessageList.size()) + 1);
    // The event dialog was opened over the editor, so the editor is raised again before it is
    // worked.
    editor_->raise();
    Select(zv::TForm7::kMessages, 1);
    Click("Button2");
    QCOMPARE(c.EventList[1].SmsNew(), 2);
    QCOMPARE(choices->count(), int(c.SmsMessageList.size()) + 1);
    // Message 3 became 2, and the open dialog's current entry follows it to index 2.
    QCOMPARE(choices->currentIndex(), 2);
  }

  void theDeviceLimitsAreKept() {
    auto& c = form_->Config();
    // The list is filled to the device maximum, and Button4 is clicked after this change made
    // behind the editor's back.
    c.SmsMessageList.resize(zv::kMaxSmsMessages);
    Click("Button4");
    // Button1 would add a message beyond the maximum. It leaves the list unchanged and raises one
    // "Внимание" box.
    Click("Button1");
    QCOMPARE(c.SmsMessageList.size(), zv::kMaxSmsMessages);
    QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
    QCOMPARE(session_->Recorder.Messages[0].Caption, std::string("Внимание"));
    c.SmsSubstringList.resize(zv::kMaxSmsSubstrings);
    // Button3 is the substring counterpart and is refused the same way, giving a second box.
    Click("Button3");
    QCOMPARE(c.SmsSubstringList.size(), zv::kMaxSmsSubstrings);
    QCOMPARE(session_->Recorder.Messages.size(), size_t(2));
    // The edit accepts one character less than `kMaxTemplateLength`.
    QCOMPARE(Child<QLineEdit>("Edit1")->maxLength(), int(zv::kMaxTemplateLength) - 1);
  }

  // Replacing the lists under an open editor keeps its selection inside them.
  void replacedListsNeverLeaveASelectionPastTheirEnd() {
    auto& c = form_->Config();
    c.SmsMessageList.resize(40);
    Click("Button4");
    // Selection at message 30 of 40 lies past the end of the smaller default list loaded next.
    Select(zv::TForm7::kMessages, 30);
    Trigger("Sms1");  // the defaults hold fewer messages
    const auto defaults = c.SmsMessageList;
    const auto substrings = c.SmsSubstringList;
    // Message indices are 1-based, so an index equal to the size is still inside the list.
    QVERIFY(size_t(editor_->SelectedIndex()) <= c.SmsMessageList.size());
    // Typing after the replacement may edit at most one existing message. It must add none and
    // leave the substrings untouched.
    Type(Child<QLineEdit>("Edit1"), QStringLiteral("z"));
    int changed = 0;
    for (size_t i = 0; i < defaults.size(); ++i) changed += c.SmsMessageList[i].Name != defaults[i].Name;
    QVERIFY(changed <= 1);
    QCOMPARE(c.SmsMessageList.size(), defaults.size());
    QVERIFY(c.SmsSubstringList == substrings);

    Trigger("N3");  // "Новый" replaces them again
    // Loading a new configuration is checked the same way.
    QVERIFY(size_t(editor_->SelectedIndex()) <= c.SmsMessageList.size());
  }

  // A factory-fresh device has no header profile: the section shows without a row.
  void missingHeaderShowsAnEmptySection() {
    auto& c = form_->Config();
    // Clearing the profiles and refreshing with the header still selected leaves a selection that
    // names a profile which no longer exists.
    c.SmsProfileList.clear();
    Select(zv::TForm7::kHeader, 1);
    Click("Button4");
    QTreeWidget* list = Child<QTreeWidget>("Sms");
    // The count is the same as in the first test, minus the header row.
    QCOMPARE(list->topLevelItemCount(), int(c.SmsSubstringList.size() + c.SmsMessageList.size()) + 3);
    Click("Button2");
    Type(Child<QLineEdit>("Edit1"), QStringLiteral("q"));
    // Neither Button2 nor typing may create a profile while the header section is empty.
    QVERIFY(c.SmsProfileList.empty());
  }

 private:
  template <class W>
  W* Child(const char* name) {
    // Widgets are found by object name among the editor's descendants.
    W* w = editor_->findChild<W*>(QString::fromLatin1(name));
    // A missing widget stops the whole program rather than letting a test dereference null.
    if (!w) qFatal("no %s", name);
    return w;
  }
  // The action is looked up on the main window, not on the editor.
  void Trigger(const char* name) { form_->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
  void Click(const char* name) { Child<QPushButton>(name)->click(); }
  // Selects the row of (section, index) as a user clicking it.
  void Select(int section, int index) {
    QTreeWidget* list = Child<QTreeWidget>("Sms");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = list->topLevelItem(i);
      // Each row stores its section in `UserRole` and its index in `UserRole + 1`. If no row
      // matches, the current selection is left unchanged.
      if (row->data(0, Qt::UserRole).toInt() == section && row->data(0, Qt::UserRole + 1).toInt() == index) {
        list->setCurrentItem(row);
        return;
      }
    }
  }
  void Retype(const QString& text) {
    QLineEdit* edit = Child<QLineEdit>("Edit1");
    // Selecting all and then sending a Backspace key event clears the text as a keystroke would,
    // so the editor reacts to the deletion before the new text is typed.
    edit->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &erase);
    Type(edit, text);
  }

  // The session owns all windows; `form_` and `editor_` only point into it.
  std::unique_ptr<zv::test::GuiSession> session_;
  zv::TForm1* form_ = nullptr;
  zv::TForm7* editor_ = nullptr;
};

QTEST_MAIN(SmsEditorTest)
#include "sms_editor_test.moc"
