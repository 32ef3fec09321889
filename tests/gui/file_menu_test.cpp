// The menu "Файл" of the main window: new, open and save as, driven through a scripted file
// chooser, with every message recorded.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "model/settings_file.h"
#include "model/text_1251.h"
#include "support/gui_session.h"

using zv::MessageAnswer;
using zv::test::ScriptedChooser;

Q_DECLARE_METATYPE(zv::MessageAnswer)

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }
QString Caption(const char* tail) { return U("Вирел-2 Конфигуратор v5.6 - ") + U(tail); }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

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
    chooser_ = ScriptedChooser();
    defaultOwnNumber_ = form_->Config().OwnNumber;
  }

  void cleanup() { session_.reset(); }

  void newReturnsToTheDefaults() {
    auto& c = form_->Config();
    c.OwnNumber = "+70001112233";
    c.CurrentFileName = "/somewhere/old.dat";
    c.ConfigStamp = "13.12.2026 10:00:00";
    form_->UpdateTitle();
    Trigger("N3");
    QCOMPARE(c.OwnNumber, defaultOwnNumber_);
    QVERIFY(c.ConfigStamp.empty());
    QCOMPARE(form_->windowTitle(), Caption("default"));
    QVERIFY(recorder_->Messages.empty());
  }

  void saveAsAddsDatAndStartsInTheSettingsFolder() {
    const QString settings = folder_->File(QStringLiteral("Settings"));
    QVERIFY(QDir(settings).exists());
    chooser_.Answer = settings + QStringLiteral("/object 12");
    Trigger("N5");
    QCOMPARE(chooser_.LastFolder, settings);
    QCOMPARE(chooser_.LastFilter, QStringLiteral("*.dat (*.dat)"));
    QVERIFY(recorder_->Messages.empty());
    QVERIFY(QFile::exists(settings + QStringLiteral("/object 12.dat")));
    QCOMPARE(form_->windowTitle(), Caption("object 12.dat"));
  }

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

  void aFailedSaveSaysSoAndKeepsTheCaption() {
    chooser_.Answer = folder_->File(QStringLiteral("missing folder/object.dat"));
    Trigger("N5");
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(recorder_->Messages[0].Caption), U("Ошибка"));
    QCOMPARE(form_->windowTitle(), Caption("default"));
    QCOMPARE(form_->Config().CurrentFileName, std::string("default"));
  }

  void cancellingTheDialogsChangesNothing() {
    form_->Config().OwnNumber = "+71234";
    Trigger("N5");
    Trigger("N4");
    QCOMPARE(chooser_.Calls, 2);
    QVERIFY(recorder_->Messages.empty());
    QCOMPARE(form_->Config().OwnNumber, std::string("+71234"));
    QVERIFY(QDir(folder_->File(QStringLiteral("Settings"))).isEmpty());
  }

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

  void aFileThatCannotBeOpenedSaysSo_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << U(zv::kSettingsCannotOpen);
    QTest::newRow("other version")
        << QByteArray("\x07Ver 9.9\x09", 9) << U(zv::kSettingsWrongVersion);
  }

  void aFileThatCannotBeOpenedSaysSo() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = folder_->File(QStringLiteral("bad.dat"));
    if (!content.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    chooser_.Answer = path;
    Trigger("N4");
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(recorder_->Messages[0].Text).startsWith(message));
    QCOMPARE(QString::fromStdString(recorder_->Messages[0].Caption), U("Ошибка"));
    QCOMPARE(form_->windowTitle(), Caption("default"));
  }

 private:
  void Trigger(const char* item) {
    auto* action = form_->findChild<QAction*>(QString::fromLatin1(item));
    QVERIFY(action);
    action->trigger();
  }

  ScriptedChooser chooser_;
  std::unique_ptr<zv::test::GuiSession> session_;
  zv::test::AppFolder* folder_ = nullptr;
  zv::test::RecordingFeedback* recorder_ = nullptr;
  zv::TForm1* form_ = nullptr;
  std::string defaultOwnNumber_;
};

QTEST_MAIN(FileMenuTest)
#include "file_menu_test.moc"
