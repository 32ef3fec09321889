// Opening a settings file, showing every page and every dialog once and saving it again gives
// back the very bytes that were opened: showing never writes. The file is the rich
// configuration of tests/support, which holds values no editor would produce.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/main_window.h"
#include "editor/dest_settings_dialog.h"
#include "editor/destinations_page.h"
#include "editor/event_params_dialog.h"
#include "editor/extra_form.h"
#include "editor/key_read_dialog.h"
#include "editor/sms_editor_dialog.h"
#include "editor/time_events_dialog.h"
#include "editor/voice_record_dialog.h"
#include "loader/capture_choice_dialog.h"
#include "loader/loader_window.h"
#include "model/settings_file.h"
#include "support/gui_session.h"
#include "support/rich_configuration.h"

namespace {

using zv::TForm1;

// One dialog as its page opens it; the test hides it again. A page that opens its dialog for a
// selected record adds its own line here doing the same.
struct DialogOpening {
  const char* Name;
  std::function<QWidget*(TForm1&)> Open;
};

QWidget* ShowPlain(QWidget* dialog) {
  dialog->show();
  return dialog;
}

const DialogOpening kDialogs[] = {
    {"Form2", [](TForm1& f) {  // on the event with values no item of the dialog holds
       f.Dialogs().Form2->OpenOnEvent(int(f.Config().EventList.size()) - 1);
       return f.Dialogs().Form2;
     }},
    {"Form3", [](TForm1& f) { return ShowPlain(f.Dialogs().Form3); }},
    {"Form4", [](TForm1& f) { return ShowPlain(f.Dialogs().Form4); }},
    {"Form5", [](TForm1& f) { return ShowPlain(f.Dialogs().Form5); }},
    {"_FileDialog", [](TForm1& f) { return ShowPlain(f.Dialogs()._FileDialog); }},
    {"Form6", [](TForm1& f) { return ShowPlain(f.Dialogs().Form6); }},
    {"Form7", [](TForm1& f) {
       f.Dialogs().Form7->ShowEditor();
       return static_cast<QWidget*>(f.Dialogs().Form7);
     }},
    {"Form8", [](TForm1& f) { return ShowPlain(f.Dialogs().Form8); }},
    {"Form9", [](TForm1& f) { return ShowPlain(f.Dialogs().Form9); }},
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two byte strings first differ, for the failure message.
QByteArray FirstDifference(const QByteArray& expected, const QByteArray& actual) {
  qsizetype i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  return "sizes " + QByteArray::number(expected.size()) + "/" + QByteArray::number(actual.size()) +
         ", first difference at offset " + QByteArray::number(i) + ": expected " +
         expected.mid(i, 16).toHex(' ') + ", saved " + actual.mid(i, 16).toHex(' ');
}

}  // namespace

class AllPagesRoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void showingEveryPageAndDialogKeepsEveryByte() {
    zv::test::GuiSession session;
    QVERIFY(session.Start());
    TForm1& form = session.Form();
    zv::test::ScriptedChooser chooser;
    form.SetFileChooser(&chooser);
    form.show();

    const QByteArray opened = WriteRichFile(form, session.Folder.File(QStringLiteral("rich.dat")));
    QVERIFY(!opened.isEmpty());
    chooser.Answer = session.Folder.File(QStringLiteral("rich.dat"));
    Trigger(form, "N4");  // opening refreshes every page

    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      QCOMPARE(pages->currentIndex(), i);
      QCoreApplication::processEvents();
    }
    // Every destination and phone shown in turn.
    auto* dest = form.findChild<QTreeWidget*>(QStringLiteral("Dest"));
    QVERIFY(dest && dest->topLevelItemCount() == 9);
    pages->setCurrentWidget(form.TabSheet2);
    for (int d = 0; d < dest->topLevelItemCount(); ++d) {
      dest->setCurrentItem(dest->topLevelItem(d));
      for (int p = 0; p < dest->topLevelItem(d)->childCount(); ++p)
        dest->setCurrentItem(dest->topLevelItem(d)->child(p));
    }
    pages->setCurrentIndex(0);  // the last page is left as well
    for (const DialogOpening& dialog : kDialogs) {
      QWidget* shown = dialog.Open(form);
      QVERIFY2(shown && shown->isVisible(), dialog.Name);
      QCoreApplication::processEvents();
      shown->hide();
      QCoreApplication::processEvents();
    }

    chooser.Answer = session.Folder.File(QStringLiteral("saved.dat"));
    Trigger(form, "N5");
    for (const auto& m : session.Recorder.Messages) qWarning("message: %s", m.Text.c_str());
    QVERIFY(session.Recorder.Messages.empty());
    const QByteArray saved = ReadAll(chooser.Answer);
    QVERIFY2(saved == opened, FirstDifference(opened, saved).constData());
  }

 private:
  // Writes the rich configuration and returns its bytes; empty when the settings reader alone
  // would already change them (then the fixture, not a page, is at fault).
  static QByteArray WriteRichFile(TForm1& form, const QString& path) {
    zv::Configuration rich = form.Config();
    zv::test::FillRichConfiguration(rich);
    std::string bytes, error;
    if (!zv::EncodeSettingsFile(rich, bytes, error)) {
      qWarning("cannot encode: %s", error.c_str());
      return {};
    }
    zv::Configuration reread;
    std::istringstream in(bytes);
    std::string again;
    if (zv::ReadSettingsFile(reread, form.Defaults(), in, "rich.dat") !=
            zv::SettingsFileStatus::Read ||
        !zv::EncodeSettingsFile(reread, again, error) || again != bytes) {
      qWarning("the settings file itself does not keep the rich configuration");
      return {};
    }
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return QByteArray::fromStdString(bytes);
  }

  static void Trigger(TForm1& form, const char* item) {
    auto* action = form.findChild<QAction*>(QString::fromLatin1(item));
    QVERIFY(action);
    action->trigger();
  }
};

QTEST_MAIN(AllPagesRoundTripTest)
#include "all_pages_round_trip_test.moc"
