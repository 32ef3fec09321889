// The window program's message boxes: Qt's standard buttons read Russian, each kind of box
// offers its buttons, and closing a box without a button gives the box's safe answer.
#include <QAbstractButton>
#include <QDate>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/qt_feedback.h"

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
    qDebug("%s / %s / %s", qPrintable(unknown.name()), qPrintable(unknown.comment()),
           qPrintable(QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment()));
    QVERIFY2(unknown.comment().contains(QRegularExpression(QStringLiteral("[а-я]"))),
             qPrintable(unknown.comment()));
  }
};

int main(int argc, char** argv) {
  zv::Application app(argc, argv);  // as the program starts, with Qt's texts in Russian
  MessageBoxTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "message_box_test.moc"
