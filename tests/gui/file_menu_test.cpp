// The menu "Файл" of the main window: new, open, save and save as, driven through a scripted
// file chooser, with every message recorded.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "model/settings_file.h"
#include "model/text_1251.h"
#include "support/gui_session.h"
#include "support/gui_user.h"

using zv::MessageAnswer;
using zv::test::ScriptedChooser;

// Lets QTest data columns hold MessageAnswer values.
Q_DECLARE_METATYPE(zv::MessageAnswer)

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }
// Builds the expected window title from the fixed prefix and the file part.
QString Caption(const char* tail) { return U("Вирел-2 Конфигуратор v5.6 - ") + U(tail); }

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY here returns only from this helper and records the failure, and the calling
// test goes on.
void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

}  // namespace

// Each test starts a fresh session that is not yet shown, and installs a reset scripted chooser.
// Every message box is captured by the session's recorder, which also supplies the answers.
class FileMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    session_ = std::make_unique<zv::test::GuiSession>();
    folder_ = &session_->Folder;
    recorder_ = &session_->Recorder;
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    form_->SetFileChooser(&chooser_);
    // The form keeps a pointer to this member, so assigning a new value resets the answer and the
    // counters without reinstalling it.
    chooser_ = ScriptedChooser();
    // Kept so that later tests can prove the configuration went back to its defaults.
    defaultOwnNumber_ = form_->Config().OwnNumber;
  }

  void cleanup() { session_.reset(); }

  void newReturnsToTheDefaults() {
    auto& c = form_->Config();
    c.OwnNumber = "+70001112233";
    c.CurrentFileName = "/somewhere/old.dat";
    c.ConfigStamp = "13.12.2026 10:00:00";
    form_->UpdateTitle();
    // The trigger must restore the default number, clear the stamp and show "default" in the
    // title, all without a message.
    Trigger("N3");
    QCOMPARE(c.OwnNumber, defaultOwnNumber_);
    QVERIFY(c.ConfigStamp.empty());
    QCOMPARE(form_->windowTitle(), Caption("default"));
    QVERIFY(recorder_->Messages.empty());
  }

  void saveAsAddsDatAndStartsInTheSettingsFolder() {
    const QString settings = folder_->File(QStringLiteral("Settings"));
    QVERIFY(QDir(settings).exists());
    // An answer without an extension must be written as "object 12.dat". The chooser must have
    // started in the settings folder with the .dat filter.
    chooser_.Answer = settings + QStringLiteral("/object 12");
    Trigger("N5");
    QCOMPARE(chooser_.LastFolder, settings);
    QCOMPARE(chooser_.LastFilter, QStringLiteral("*.dat (*.dat)"));
    QVERIFY(recorder_->Messages.empty());
    QVERIFY(QFile::exists(settings + QStringLiteral("/object 12.dat")));
    QCOMPARE(form_->windowTitle(), Caption("object 12.dat"));
  }

  // An answer that already has an extension is written as it is, with no ".dat" added.
  void saveAsKeepsAnyExtension() {
    chooser_.Answer = folder_->File(QStringLiteral("object.cfg"));
    Trigger("N5");
    QVERIFY(QFile::exists(chooser_.Answer));
    QVERIFY(!QFile::exists(chooser_.Answer + QStringLiteral(".dat")));
    QCOMPARE(form_->windowTitle(), Caption("object.cfg"));
  }

  void saveAsAsksBeforeOverwriting_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << MessageAnswer::Yes << true;
    QTest::newRow("no") << MessageAnswer::No << false;
  }

  // The answer has no extension, so adding ".dat" makes it collide with the existing file. One
  // yes/no question names the file; only "yes" replaces it and changes the title.
  void saveAsAsksBeforeOverwriting() {
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, replaced);
    const QString path = folder_->File(QStringLiteral("old.dat"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("previous content");
    }
    chooser_.Answer = folder_->File(QStringLiteral("old"));  // ".dat" makes it the old file
    recorder_->Answers.push_back(answer);
    Trigger("N5");
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(recorder_->Messages[0].Text).startsWith(U("old.dat")));
    QCOMPARE(recorder_->Messages[0].Buttons, zv::MessageButtons::YesNo);
    QCOMPARE(ReadAll(path) != "previous content", replaced);
    QCOMPARE(form_->windowTitle(), replaced ? Caption("old.dat") : Caption("default"));
  }

  // Saving into a folder that does not exist gives one error message and leaves both the title and
  // the current file name at "default".
  void aFailedSaveSaysSoAndKeepsTheCaption() {
    chooser_.Answer = folder_->File(QStringLiteral("missing folder/object.dat"));
    Trigger("N5");
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(recorder_->Messages[0].Caption), U("Ошибка"));
    QCOMPARE(form_->windowTitle(), Caption("default"));
    QCOMPARE(form_->Config().CurrentFileName, std::string("default"));
  }

  // A reset chooser answers with an empty path, so both dialogs cancel. That gives two calls, no
  // messages, no change and no file in the settings folder.
  void cancellingTheDialogsChangesNothing() {
    form_->Config().OwnNumber = "+71234";
    Trigger("N5");
    Trigger("N4");
    QCOMPARE(chooser_.Calls, 2);
    QVERIFY(recorder_->Messages.empty());
    QCOMPARE(form_->Config().OwnNumber, std::string("+71234"));
    QVERIFY(QDir(folder_->File(QStringLiteral("Settings"))).isEmpty());
  }

  // Writes a file, resets to the defaults and opens the file again; the number, the version and
  // the stamped title must all come back.
  void savedFileOpensAgainAfterNew() {
    auto& c = form_->Config();
    c.OwnNumber = "+79161234567";
    c.ConfigStamp = zv::Utf8ToCp1251("13.12.2026 запрограммирован");
    c.DeviceSoftwareVersion = {3, 12};
    chooser_.Answer = folder_->File(QStringLiteral("round"));
    Trigger("N5");
    QCOMPARE(form_->windowTitle(), Caption("round.dat ( 13.12.2026 запрограммирован )"));

    Trigger("N3");
    QCOMPARE(c.OwnNumber, defaultOwnNumber_);
    QCOMPARE(form_->windowTitle(), Caption("default"));

    chooser_.Answer = folder_->File(QStringLiteral("round.dat"));
    Trigger("N4");
    QVERIFY(recorder_->Messages.empty());
    QCOMPARE(c.OwnNumber, std::string("+79161234567"));
    QCOMPARE(c.DeviceSoftwareVersion[1], uint8_t(12));
    QCOMPARE(form_->windowTitle(), Caption("round.dat ( 13.12.2026 запрограммирован )"));
  }

  // Whatever fails to open leaves the work as it was: the configuration byte for byte, the
  // pages, the caption and the file "Сохранить" writes; the message names the file.
  void aFailedOpenKeepsTheWork_data() {
    // Each row gives a file name, the bytes to write and the message the open must start with.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // "half": the first half of a saved file
    QTest::addColumn<QString>("message");
    const QString damaged = U(" повреждён или не является файлом настроек.");
    QByteArray random(4000, '\0');
    // The bytes come from a fixed linear congruential sequence seeded with 7, using the top 8 bits
    // of each state, so every run writes the same bytes.
    quint32 state = 7;
    for (char& b : random) b = char((state = state * 1103515245u + 12345u) >> 24);
    QTest::newRow("empty") << "empty.dat" << QByteArray() << U("Файл empty.dat") + damaged;
    QTest::newRow("random bytes") << "random.dat" << random << U("Файл random.dat") + damaged;
    QTest::newRow("a text file") << "notes.dat" << ReadAll(zv::test::DeliveredDefaultsFile())
                                 << U("Файл notes.dat") + damaged;
    QTest::newRow("truncated") << "cut.dat" << QByteArray("half") << U("Файл cut.dat") + damaged;
    // No bytes are written for this row, because the test creates a directory under this name.
    QTest::newRow("a folder") << "folder.dat" << QByteArray() << U("Файл folder.dat") + damaged;
    // No file is written for this row, so the open finds nothing and gives the cannot-open
    // message.
    QTest::newRow("missing") << "absent.dat" << QByteArray() << U(zv::kSettingsCannotOpen);
    QTest::newRow("other version") << "v9.dat" << QByteArray("\x07Ver 9.9\x09", 9)
                                   << U(zv::kSettingsWrongVersion);
  }

  // The work is saved, then edited and shown. A failed open must leave the encoding, the title and
  // the field unchanged, and a later plain save must still target the work file.
  void aFailedOpenKeepsTheWork() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    auto& c = form_->Config();
    c.OwnNumber = "+79161234567";
    const QString work = folder_->File(QStringLiteral("work.dat"));
    chooser_.Answer = work;
    Trigger("N5");
    // Edited since it was saved, and shown.
    c.OwnNumber = "+70001112233";
    form_->RefreshPages();
    const QByteArray saved = ReadAll(work);
    const QByteArray before = Encoded();
    const QString title = form_->windowTitle();

    const QString bad = folder_->File(name);
    // A directory with the file's name cannot be opened as a file.
    if (name == QStringLiteral("folder.dat"))  // cannot be read, even by root
      QVERIFY(QDir().mkpath(bad));
    else if (name != QStringLiteral("absent.dat"))
      WriteFile(bad, content == "half" ? saved.left(saved.size() / 2) : content);
    chooser_.Answer = bad;
    Trigger("N4");
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QVERIFY2(U(recorder_->Messages[0].Text.c_str()).startsWith(message),
             recorder_->Messages[0].Text.c_str());
    QCOMPARE(U(recorder_->Messages[0].Caption.c_str()), U("Ошибка"));
    QCOMPARE(Encoded(), before);
    QCOMPARE(form_->windowTitle(), title);
    QCOMPARE(zv::test::Find<QLineEdit>(form_, "Edit1")->text(), QStringLiteral("+70001112233"));

    // "Сохранить" still writes the work's own file, with the work in it.
    const int dialogs = chooser_.Calls;
    // The save uses no dialog and writes the edited work, so the file now differs from what was
    // first saved.
    QVERIFY(form_->SaveCurrentFile());
    QCOMPARE(chooser_.Calls, dialogs);
    QCOMPARE(ReadAll(work), before);
    QVERIFY(ReadAll(work) != saved);
  }

  // A whole settings file without its "_block8" section is another program's: the defaults
  // take the place of the configuration, as they always have for such a file.
  void aFileWithoutItsEighthSectionLeavesTheDefaults() {
    auto& c = form_->Config();
    c.OwnNumber = "+79161234567";
    chooser_.Answer = folder_->File(QStringLiteral("whole.dat"));
    Trigger("N5");
    const QByteArray whole = ReadAll(chooser_.Answer);
    const QString old = folder_->File(QStringLiteral("old.dat"));
    // The saved file is cut just before the "\x07_block5" marker, so that section and every
    // section after it are missing.
    WriteFile(old, whole.left(whole.indexOf("\x07_block5")));
    chooser_.Answer = old;
    Trigger("N4");
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(U(recorder_->Messages[0].Text.c_str()), U(zv::kSettingsForeignFile));
    QCOMPARE(c.OwnNumber, defaultOwnNumber_);
    QCOMPARE(form_->windowTitle(), Caption("default"));
    QVERIFY(form_->CurrentFile().isEmpty());
  }

  // "Сохранить" rewrites the file that was opened, under its own name (even without ".dat"),
  // through the same atomic replacement as "Сохранить как..", without a dialog.
  void saveRewritesTheOpenedFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("object.dat") << QStringLiteral("object.dat");
    QTest::newRow("no extension") << QStringLiteral("object");
  }

  // The file is written directly from a copy of the configuration, opened and edited. The answer
  // is then cleared so that any dialog would cancel, which proves the save asks nothing.
  void saveRewritesTheOpenedFile() {
    QFETCH(QString, name);
    auto& c = form_->Config();
    const QString path = folder_->File(name);
    {
      zv::Configuration other = c;
      other.OwnNumber = "+79161234567";
      std::string error;
      QVERIFY(zv::SaveSettingsFile(other, zv::LocalPath(path), error));
    }
    chooser_.Answer = path;
    Trigger("N4");
    QCOMPARE(c.OwnNumber, std::string("+79161234567"));
    QCOMPARE(form_->CurrentFile(), path);
    c.OwnNumber = "+70001112233";
    chooser_.Answer.clear();  // a dialog would cancel
    const int dialogs = chooser_.Calls;
    QVERIFY(form_->SaveCurrentFile());
    QCOMPARE(chooser_.Calls, dialogs);
    QVERIFY(recorder_->Messages.empty());
    QCOMPARE(ReadAll(path), Encoded());
    QCOMPARE(form_->windowTitle(), Caption(name.toUtf8().constData()));
    // Nothing but the file itself: the replacement leaves no temporary file behind.
    QStringList files = QDir(folder_->File(QString())).entryList(QDir::Files);
    // The save must leave only these three files, so no temporary file from the replacement
    // remains.
    QStringList expected = {QStringLiteral("ZavIved.ini"), name, QStringLiteral("zuzavizar.conf")};
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);
  }

  // After "Новый" there is no file: "Сохранить" asks for a name as "Сохранить как.." does, and
  // writes that file from then on. Cancelling writes nothing and says false.
  void saveAfterNewAsksForAName() {
    // After the reset there is no current file, so the save opens the chooser. The empty answer
    // cancels it, the save reports false and nothing is written.
    Trigger("N3");
    QVERIFY(form_->CurrentFile().isEmpty());
    QVERIFY(!form_->SaveCurrentFile());
    QCOMPARE(chooser_.Calls, 1);
    QVERIFY(QDir(form_->SettingsFolder()).isEmpty());

    // The save now asks again, starting in the settings folder, adds ".dat" and remembers the file
    // for later saves.
    chooser_.Answer = form_->SettingsFolder() + QStringLiteral("/fresh");
    Trigger("SaveFile");
    QCOMPARE(chooser_.Calls, 2);
    QCOMPARE(chooser_.LastFolder, form_->SettingsFolder());
    const QString fresh = form_->SettingsFolder() + QStringLiteral("/fresh.dat");
    QCOMPARE(ReadAll(fresh), Encoded());
    QCOMPARE(form_->windowTitle(), Caption("fresh.dat"));

    // Once a file is known, the save writes it without another dialog.
    form_->Config().OwnNumber = "+70001112233";
    QVERIFY(form_->SaveCurrentFile());
    QCOMPARE(chooser_.Calls, 2);
    QCOMPARE(ReadAll(fresh), Encoded());
    QVERIFY(recorder_->Messages.empty());
  }

  // A save that fails says so and reports false; the file stays what "Сохранить" writes.
  void aFailedSaveReportsFalse() {
    // The folder is removed after a successful save, so the next plain save fails. It gives one
    // error message and false, and the current file stays the same.
    const QString folder = folder_->File(QStringLiteral("sub"));
    QVERIFY(QDir().mkpath(folder));
    chooser_.Answer = folder + QStringLiteral("/object.dat");
    QVERIFY(form_->SaveFileAs());
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(!form_->SaveCurrentFile());
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(U(recorder_->Messages[0].Caption.c_str()), U("Ошибка"));
    QCOMPARE(form_->CurrentFile(), chooser_.Answer);
  }

  // The save action must sit directly above the save-as action in the menu and carry Ctrl+S.
  void saveHasItsShortcutAboveSaveAs() {
    auto* menu = zv::test::Find<QMenu>(form_, "FileMenu");
    const QList<QAction*> items = menu->actions();
    const qsizetype save = items.indexOf(form_->SaveFile);
    QVERIFY(save >= 0);
    QCOMPARE(items.value(save + 1), form_->N5);
    QCOMPARE(form_->SaveFile->text(), U("Сохранить"));
    QCOMPARE(form_->SaveFile->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  }

 private:
  // When no action has this object name, QVERIFY records the failure and leaves this helper
  // without triggering anything.
  void Trigger(const char* item) {
    auto* action = form_->findChild<QAction*>(QString::fromLatin1(item));
    QVERIFY(action);
    action->trigger();
  }

  // The bytes a save of the configuration gives.
  QByteArray Encoded() {
    std::string bytes, error;
    if (!zv::EncodeSettingsFile(form_->Config(), bytes, error)) qFatal("%s", error.c_str());
    return QByteArray::fromStdString(bytes);
  }

  // Declared before the session, so on destruction the session, whose form points at this chooser,
  // goes first.
  ScriptedChooser chooser_;
  std::unique_ptr<zv::test::GuiSession> session_;
  // These point into the session, so they are valid only until cleanup and are set again by init.
  zv::test::AppFolder* folder_ = nullptr;
  zv::test::RecordingFeedback* recorder_ = nullptr;
  zv::TForm1* form_ = nullptr;
  std::string defaultOwnNumber_;
};

QTEST_MAIN(FileMenuTest)
#include "file_menu_test.moc"
