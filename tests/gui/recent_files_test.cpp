// "Файл → Последние файлы": the last eight settings files opened or saved, newest first, the
// missing ones left out, kept in the program's own settings file across starts, each opening
// as "Открыть" does.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "model/settings_file.h"
#include "support/gui_session.h"
#include "support/gui_user.h"

using zv::test::ScriptedChooser;

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class RecentFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    session_ = std::make_unique<zv::test::GuiSession>();
    QVERIFY(session_->Start());
    Attach();
  }

  void cleanup() { session_.reset(); }

  void emptyListSaysSo() {
    const QList<QAction*> items = Shown();
    QCOMPARE(items.size(), qsizetype(1));
    QVERIFY(!items[0]->isEnabled());
    QCOMPARE(items[0]->text(), U("Список пуст"));
  }

  // Ten saves and an open: the newest eight, newest first, each file once.
  void newestEightFirst() {
    for (int i = 0; i < 10; ++i) SaveAs(Name(i));
    QCOMPARE(Listed(), Files({9, 8, 7, 6, 5, 4, 3, 2}));
    chooser_.Answer = File(Name(4));
    Trigger("N4");
    QCOMPARE(Listed(), Files({4, 9, 8, 7, 6, 5, 3, 2}));
    const QList<QAction*> items = Shown();
    QCOMPARE(items[0]->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(File(Name(4))));
  }

  // A file that is gone when the menu opens is left out, and stays forgotten when it returns.
  void missingFilesAreDropped() {
    for (int i = 0; i < 3; ++i) SaveAs(Name(i));
    QVERIFY(QFile::rename(File(Name(1)), File(QStringLiteral("elsewhere.dat"))));
    QCOMPARE(Listed(), Files({2, 0}));
    QVERIFY(QFile::rename(File(QStringLiteral("elsewhere.dat")), File(Name(1))));
    QCOMPARE(Listed(), Files({2, 0}));
  }

  // Choosing an entry opens that file as "Открыть" does; "Сохранить" then writes it.
  void choosingAnEntryOpensIt() {
    form_->Config().OwnNumber = "+79161234567";
    SaveAs(Name(0));
    form_->Config().OwnNumber = "+70001112233";
    SaveAs(Name(1));
    Trigger("N3");
    const QList<QAction*> items = Shown();
    QCOMPARE(items.size(), qsizetype(2));
    items[1]->trigger();
    QVERIFY(session_->Recorder.Messages.empty());
    QCOMPARE(form_->Config().OwnNumber, std::string("+79161234567"));
    QCOMPARE(form_->CurrentFile(), File(Name(0)));
    QVERIFY(form_->windowTitle().endsWith(Name(0)));
    QCOMPARE(Listed(), Files({0, 1}));
  }

  // A file that fails to open is named and kept out of the list; the work stays.
  void aFailedOpenIsNotListed() {
    SaveAs(Name(0));
    QFile damaged(File(Name(0)));
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not settings");
    damaged.close();
    SaveAs(Name(1));
    Shown()[1]->trigger();
    QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
    QVERIFY(U(session_->Recorder.Messages[0].Text.c_str()).startsWith(U("Файл ") + Name(0)));
    QCOMPARE(form_->CurrentFile(), File(Name(1)));
    QCOMPARE(Listed(), Files({1, 0}));  // still there: it exists, it may be mended
  }

  // The list lives in the program's own settings beside the program, not in the user's.
  void theListOutlivesTheWindow() {
    for (int i = 0; i < 3; ++i) SaveAs(Name(i));
    QVERIFY(QFile::exists(session_->Folder.Paths().SettingsPath));
    session_->Windows.reset();
    QVERIFY(session_->Start());
    Attach();
    QCOMPARE(Listed(), Files({2, 1, 0}));
    Shown()[0]->trigger();
    QCOMPARE(form_->CurrentFile(), File(Name(2)));
  }

 private:
  void Attach() {
    form_ = &session_->Form();
    chooser_ = ScriptedChooser();
    form_->SetFileChooser(&chooser_);
  }

  static QString Name(int i) { return QStringLiteral("object %1.dat").arg(i); }
  QString File(const QString& name) const { return session_->Folder.File(name); }
  QStringList Files(std::initializer_list<int> numbers) const {
    QStringList files;
    for (int i : numbers) files << File(Name(i));
    return files;
  }

  void SaveAs(const QString& name) {
    chooser_.Answer = File(name);
    QVERIFY(form_->SaveFileAs());
  }

  void Trigger(const char* item) {
    auto* action = form_->findChild<QAction*>(QString::fromLatin1(item));
    QVERIFY(action);
    action->trigger();
  }

  // The entries as the submenu shows them when it opens.
  QList<QAction*> Shown() {
    auto* menu = zv::test::Find<QMenu>(form_, "RecentFilesMenu");
    emit menu->aboutToShow();
    return menu->actions();
  }
  QStringList Listed() {
    QStringList files;
    for (QAction* item : Shown())
      if (item->data().isValid()) files << item->data().toString();
    return files;
  }

  std::unique_ptr<zv::test::GuiSession> session_;
  zv::TForm1* form_ = nullptr;
  ScriptedChooser chooser_;
};

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
