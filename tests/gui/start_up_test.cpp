// Start-up of the window program: the defaults-file check before any window, the windows in
// their order with their names and captions, the first caption, and the exception box.
#include "app/start_up.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QTabWidget>
#include <QTest>

#include "app/application.h"
#include "app/main_window.h"
#include "editor/event_params_dialog.h"
#include "editor/voice_record_dialog.h"
#include "model/defaults_crc.h"
#include "support/gui_session.h"
#include "support/recording_feedback.h"

using zv::test::GuiSession;
using zv::test::RecordingFeedback;

namespace {

// Turns a UTF-8 literal into a `QString` for comparing Russian captions.
QString U(const char* text) { return QString::fromUtf8(text); }

// A refused start must not leave a main window among the top-level widgets; this scans them for a
// `TForm1`.
bool AnyMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<zv::TForm1*>(w)) return true;
  return false;
}

void AppendToFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // `QVERIFY` in a helper returns from the helper only, recording the failure for the running
  // test.
  QVERIFY(file.open(QIODevice::Append));
  file.write(bytes);
}

void ReplaceInFile(const QString& path, const QByteArray& from, const QByteArray& to) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QByteArray content = file.readAll();
  file.close();
  // The text being replaced must be present, otherwise the file would be rewritten undamaged.
  QVERIFY(content.contains(from));
  content.replace(from, to);
  // The whole modified content is written back over a truncated file.
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

// Throws from its event handler, as a faulty control handler would.
class Thrower : public QObject {
 public:
  // Counts the `User + 1` events that arrive. A count of 1 shows the event loop went on after the
  // throw.
  int Delivered = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("handler failed");
    if (e->type() == QEvent::User + 1) ++Delivered;
    return QObject::event(e);
  }
};

}  // namespace

// Each test here builds its own `GuiSession` on the stack, so the session ends with the test.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void startsWithTheDefaultsAndTheElevenPagesInOrder() {
    GuiSession session;
    QVERIFY(session.Start());
    // An intact defaults file starts without any message box.
    QVERIFY(session.Recorder.Messages.empty());
    zv::TForm1& form = session.Form();
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), U("Вирел-2 Конфигуратор v5.6 - default"));

    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    // Pages are listed in display order, not by name number: TabSheet8 precedes TabSheet10, and
    // TabSheet9 and TabSheet7 come last.
    const QList<QPair<const char*, const char*>> expected = {
        {"TabSheet1", "Общие"},           {"TabSheet2", "Адресаты"},
        {"TabSheet3", "Шлейфы"},          {"TabSheet4", "Реле"},
        {"TabSheet5", "События"},         {"TabSheet6", "Отчёты"},
        {"TabSheet8", "Пользователи"},    {"TabSheet10", "Голос. сообщения"},
        {"TabSheet11", "Индикация"},      {"TabSheet9", "Управление"},
        {"TabSheet7", "Программирование"}};
    QCOMPARE(pages->count(), expected.size());
    for (int i = 0; i < pages->count(); ++i) {
      QCOMPARE(pages->widget(i)->objectName(), QString::fromLatin1(expected[i].first));
      QCOMPARE(pages->tabText(i), U(expected[i].second));
    }
    auto* group = form.findChild<QGroupBox*>(QStringLiteral("GroupBox6"));
    QVERIFY(group);
    QCOMPARE(group->title(), U("Журнал работы с модемом"));
    // Settings live in a "Settings" folder inside the session's own folder.
    QCOMPARE(form.SettingsFolder(), session.Folder.File(QStringLiteral("Settings")));
  }

  void createsEveryDialogOnceWithItsNameAndCaption() {
    GuiSession session;
    QVERIFY(session.Start());
    // The dialogs are expected in the order they became children of the form. Form8 keeps its
    // object name as its caption.
    const QList<QPair<const char*, const char*>> expected = {
        {"Form2", "Параметры события: "},
        {"Form3", "Запрос Кода"},
        {"Form4", "Настройка событий по времени"},
        {"Form5", "Настройки адресата"},
        {"_FileDialog", "Внимание"},
        {"Form6", "Загрузчик"},
        {"Form7", "Sms"},
        {"Form8", "Form8"},
        {"Form9", "Запись сообщений"}};
    const QList<QDialog*> dialogs =
        session.Form().findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(dialogs.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
      QCOMPARE(dialogs[i]->objectName(), QString::fromLatin1(expected[i].first));
      QCOMPARE(dialogs[i]->windowTitle(), U(expected[i].second));
      QVERIFY(!dialogs[i]->isVisible());
      const QString className = QString::fromLatin1(dialogs[i]->metaObject()->className());
      // Each class is "zv::T" plus the object name; for example, Form7 must be a `zv::TForm7`.
      QCOMPARE(className, QStringLiteral("zv::T") + expected[i].first);
    }
    const zv::DialogSet& set = session.Form().Dialogs();
    // The dialog set's pointers must be these same objects, not copies; the first and the last are
    // checked.
    QCOMPARE(static_cast<QObject*>(set.Form2), static_cast<QObject*>(dialogs[0]));
    QCOMPARE(static_cast<QObject*>(set.Form9), static_cast<QObject*>(dialogs[8]));
  }

  void refusesADamagedOrMissingDefaultsFile_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("missing") << "missing";
    QTest::newRow("token added") << "token";
    QTest::newRow("character changed") << "character";
    QTest::newRow("stored value changed") << "stored";
  }

  void refusesADamagedOrMissingDefaultsFile() {
    QFETCH(QString, damage);
    GuiSession session;
    const QString path = session.Folder.Paths().DefaultsPath;
    if (damage == "missing") QVERIFY(QFile::remove(path));
    if (damage == "token") AppendToFile(path, "\nextra\n");
    // Changing the case of one letter keeps the file's structure but alters its content.
    if (damage == "character") ReplaceInFile(path, "AccessPassword", "AccessPassworD");
    // Inserting "1" after "$CRC=" changes only the stored checksum value.
    if (damage == "stored") ReplaceInFile(path, "$CRC=", "$CRC=1");
    // The caption reports 1 when the file is missing, otherwise the checksum computed over the
    // damaged file.
    const int expectedCrc = damage == "missing" ? 1 : zv::ComputeDefaultsCrc(zv::LocalPath(path));

    // A failed check refuses to start before any main window exists and shows exactly one error
    // box.
    QVERIFY(!session.Start());
    QVERIFY(!AnyMainWindow());
    QCOMPARE(session.Recorder.Messages.size(), size_t(1));
    const auto& m = session.Recorder.Messages[0];
    QCOMPARE(QString::fromStdString(m.Caption), U("Ошибка Crc: %1").arg(expectedCrc));
    QCOMPARE(QString::fromStdString(m.Text),
             U("Конфигурационный файл нарушен\r\nпереустановите приложение\r\n\r\n") +
                 session.Folder.Paths().DefaultsPath);
    QCOMPARE(m.Icon, zv::MessageIcon::Error);
  }

  void whitespaceChangesKeepTheDefaultsFileValid() {
    GuiSession session;
    // Appended blank lines, tabs and spaces leave the check passing, while appended text ("token
    // added") fails it.
    AppendToFile(session.Folder.Paths().DefaultsPath, "\n\t  \r\n");
    QVERIFY(session.Start());
    QVERIFY(session.Recorder.Messages.empty());
  }

  void defaultsFileLiesBesideTheExecutable() {
    const zv::AppPaths paths = zv::PathsBesideExecutable();
    QCOMPARE(paths.ApplicationDir, QCoreApplication::applicationDirPath());
    // The defaults file is "ZavIved.ini" in the executable's own folder.
    QCOMPARE(paths.DefaultsPath, QCoreApplication::applicationDirPath() + "/ZavIved.ini");
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("ZuzAvizar"));
  }

  void anEscapedExceptionIsShownAndTheLoopGoesOn() {
    auto* app = static_cast<zv::Application*>(QCoreApplication::instance());
    RecordingFeedback recorder;
    // The recorder receives exceptions that escape event handlers. It is removed before it goes
    // out of scope, so the application is not left pointing at a destroyed object.
    app->SetExceptionFeedback(&recorder);
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // Both events are posted before processing, so the second one is delivered only if the loop
    // survives the first.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    app->SetExceptionFeedback(nullptr);
    QCOMPARE(recorder.Messages.size(), size_t(1));
    QCOMPARE(recorder.Messages[0].Text, std::string("handler failed"));
    // The box caption is the application name.
    QCOMPARE(recorder.Messages[0].Caption, std::string("ZuzAvizar"));
    QCOMPARE(recorder.Messages[0].Icon, zv::MessageIcon::Error);
    QCOMPARE(thrower.Delivered, 1);
  }
};

int main(int argc, char** argv) {
  // A `zv::Application` is built in place of `QTEST_MAIN`, so the tests run under the application
  // class whose exception handling the last test needs.
  zv::Application app(argc, argv);
  StartUpTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "start_up_test.moc"
