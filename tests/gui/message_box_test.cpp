// The window program's message boxes: Qt's standard buttons read Russian, each kind of box
// offers its buttons, and closing a box without a button gives the box's safe answer. Qt's own
// formats and the file dialog's columns are Russian as well.
#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "app/application.h"
#include "app/file_chooser.h"
#include "app/qt_feedback.h"
#include "support/temp_dir.h"

using zv::MessageAnswer;
using zv::MessageButtons;

Q_DECLARE_METATYPE(zv::MessageAnswer)
Q_DECLARE_METATYPE(zv::MessageButtons)

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// The texts of the box's buttons in their order, without the mnemonic marks.
QStringList ButtonTexts(QMessageBox& box) {
  QStringList texts;
  for (QAbstractButton* b : box.buttons()) texts << b->text().remove(u'&');
  texts.sort();
  return texts;
}

}  // namespace

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void boxesOfferTheirButtonsAndCloseSafely_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QStringList>("texts");  // sorted
    QTest::addColumn<int>("press");          // a standard button, or 0: the box is closed
    QTest::addColumn<MessageAnswer>("answer");
    const QStringList yesNo = {U("Да"), U("Нет")};
    const QStringList yesNoCancel = {U("Да"), U("Нет"), U("Отмена")};
    const QStringList okCancel = {U("OK"), U("Отмена")};
    QTest::newRow("question yes") << MessageButtons::YesNo << yesNo << int(QMessageBox::Yes)
                                  << MessageAnswer::Yes;
    QTest::newRow("question closed") << MessageButtons::YesNo << yesNo << 0 << MessageAnswer::No;
    QTest::newRow("three-way no") << MessageButtons::YesNoCancel << yesNoCancel
                                  << int(QMessageBox::No) << MessageAnswer::No;
    QTest::newRow("three-way closed") << MessageButtons::YesNoCancel << yesNoCancel << 0
                                      << MessageAnswer::Cancel;
    QTest::newRow("ok-cancel ok") << MessageButtons::OkCancel << okCancel << int(QMessageBox::Ok)
                                  << MessageAnswer::Ok;
    QTest::newRow("ok-cancel cancel") << MessageButtons::OkCancel << okCancel
                                      << int(QMessageBox::Cancel) << MessageAnswer::Cancel;
    QTest::newRow("ok-cancel closed") << MessageButtons::OkCancel << okCancel << 0
                                      << MessageAnswer::Cancel;
  }

  void boxesOfferTheirButtonsAndCloseSafely() {
    QFETCH(MessageButtons, buttons);
    QFETCH(QStringList, texts);
    QFETCH(int, press);
    QFETCH(MessageAnswer, answer);
    QStringList shown;
    // The box is modal: look at it and answer it from the event loop it runs.
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = ButtonTexts(*box);
      if (press)
        box->button(QMessageBox::StandardButton(press))->click();
      else
        box->close();
    });
    zv::QtFeedback feedback;
    const MessageAnswer got =
        feedback.Message("Текст", "Внимание", zv::MessageIcon::Question, buttons);
    QCOMPARE(shown, texts);
    QCOMPARE(got, answer);
  }

  // Qt's own dialogs take month names and file type names from the default locale: Russian,
  // whatever the language of the machine.
  void qtsOwnDialogsSpeakRussian() {
    QCOMPARE(QLocale().language(), QLocale::Russian);
    QCOMPARE(QLocale().toString(QDate(2026, 12, 13), QStringLiteral("d MMMM")), U("13 декабря"));
    const QMimeType unknown = QMimeDatabase().mimeTypeForData(QByteArray("\x01\x02\x03\x04", 4));
    QVERIFY2(unknown.comment().contains(QRegularExpression(QStringLiteral("[а-я]"))),
             qPrintable(unknown.comment()));
  }

  // The program's file dialog lists sizes, dates and folders in Russian too.
  void fileDialogListsInRussian() {
    zv::test::TempDir folder;
    const QString dir = QString::fromStdString(folder.File(""));
    QVERIFY(QDir(dir).mkdir(QStringLiteral("sub")));
    const QString file = QString::fromStdString(folder.Write("a.dat", std::string(2048, 'x')));
    const QDateTime modified(QDate(2026, 12, 13), QTime(10, 5));
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QStringList sizeTypeDate, folderType;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      const auto row = [&](const QString& name) {
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
          if (m->index(r, 0, view->rootIndex()).data().toString() == name) {
            QStringList cells;
            for (int c = 1; c <= 3; ++c) cells << m->index(r, c, view->rootIndex()).data().toString();
            return cells;
          }
        return QStringList();
      };
      // The folder is read in the background.
      for (int wait = 0; view && wait < 100 && (sizeTypeDate.isEmpty() || folderType.isEmpty()); ++wait) {
        QTest::qWait(50);
        sizeTypeDate = row(QStringLiteral("a.dat"));
        folderType = row(QStringLiteral("sub"));
      }
      dialog->reject();
    });
    zv::DialogFileChooser chooser;
    QCOMPARE(chooser.OpenFileName(nullptr, dir, QStringLiteral("* (*)")), QString());
    QCOMPARE(sizeTypeDate.value(0), QLocale().formattedDataSize(2048));
    QCOMPARE(sizeTypeDate.value(2), QLocale().toString(modified, QLocale::ShortFormat));
    QCOMPARE(folderType.value(1), U("Папка"));
  }
};

int main(int argc, char** argv) {
  zv::Application app(argc, argv);  // as the program starts, with Qt's texts in Russian
  MessageBoxTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "message_box_test.moc"
