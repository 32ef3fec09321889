// The "Общие" page: typed periods and counts, the number edits and the operator profiles, the
// PIN and the address, and the enabling rules of the option boxes.
#include "editor/general_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "model/settings_file.h"
#include "model/text_1251.h"
#include "support/gui_user.h"

using zv::test::FocusOn;
using zv::test::PressKey;
using zv::test::Type;

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class GeneralPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    user_ = std::make_unique<zv::test::UserSession>();
    QVERIFY(user_->Start("TabSheet1"));
    form_ = user_->Form;
  }
  void cleanup() { user_.reset(); }

  // Typed text applies over the field: "2 ч" is two hours, a count of 128 or more changes
  // nothing, "нет" switches the test off; the combo then shows the value's own text.
  void periodTyping() {
    QComboBox* test1 = Find<QComboBox>("ComboBox1");
    uint8_t& code = form_->Config().General.Test1Period();
    QCheckBox* offHook1 = Find<QCheckBox>("CheckBox9");
    QVERIFY(!offHook1->isEnabled());  // no test 1 yet

    TypeAndEnter(test1, U("2 ч"));
    QCOMPARE(code, uint8_t(130));
    QCOMPARE(test1->currentText(), U("2 часа"));
    QVERIFY(offHook1->isEnabled());
    TypeAndEnter(test1, U("200"));
    QCOMPARE(code, uint8_t(130));
    QCOMPARE(test1->currentText(), U("2 часа"));
    TypeAndEnter(test1, U("15x"));  // the Latin "x" for "ч"
    QCOMPARE(code, uint8_t(0x8F));
    Choose(test1, U("нет"));
    QCOMPARE(code, uint8_t(0));
    QCOMPARE(test1->currentText(), U("нет"));
    QVERIFY(!offHook1->isEnabled());

    QComboBox* lineCheck = Find<QComboBox>("ComboBox3");
    Choose(lineCheck, U("1 мин"));
    QCOMPARE(form_->Config().General.LineCheckPeriod(), uint8_t(1));
    QCOMPARE(lineCheck->currentText(), U("1 минута"));

    QComboBox* priority = Find<QComboBox>("ComboBox9");
    TypeAndEnter(priority, U("300"));
    QCOMPARE(form_->Config().General.PriorityDialTime(), uint8_t(8));
    QCOMPARE(priority->currentText(), U("8 минут"));
    TypeAndEnter(priority, U("2a54"));  // only digits reach the box
    QCOMPARE(form_->Config().General.PriorityDialTime(), uint8_t(254));
    QCOMPARE(priority->currentText(), U("254 минуты"));
    QComboBox* delay = Find<QComboBox>("ComboBox23");
    Choose(delay, U("8 секунда"));
    QCOMPARE(form_->Config().General.LineDialDelay(), uint8_t(8));
    QCOMPARE(delay->currentText(), U("8 секунд"));
  }

  void operatorProfileFillsTheNumbers() {
    QComboBox* profiles = Find<QComboBox>("ComboBox4");
    Choose(profiles, U("МТС"));
    zv::Configuration& c = form_->Config();
    QCOMPARE(c.General.OperatorProfile(), 1);
    QCOMPARE(Find<QLineEdit>("Edit2")->text(), U("+79168999100"));
    QCOMPARE(Find<QLineEdit>("Edit3")->text(), U("*100#"));
    QCOMPARE(Find<QLineEdit>("Edit4")->text(), U("111"));
    QCOMPARE(c.SmsCenterNumber, std::string("+79168999100"));
    QCOMPARE(c.BalanceOutNumber, std::string("*100#"));
    QCOMPARE(c.BalanceInNumber, std::string("111"));
    QVERIFY(Find<QCheckBox>("CheckBox8")->isEnabled());  // both balance numbers are there

    // Leaving an edited number writes the chosen profile back.
    QLineEdit* out = Find<QLineEdit>("Edit3");
    FocusOn(out);
    out->end(false);
    Type(out, U("5"));
    FocusOn(Find<QLineEdit>("Edit4"));
    QCOMPARE(form_->Defaults().ReadOperatorProfile(1).OutNum, std::string("*100#5"));

    // "Другой" right after the defaults: section "0" was erased, the numbers become empty.
    Choose(profiles, U("Другой"));
    QCOMPARE(c.General.OperatorProfile(), 0);
    QCOMPARE(c.SmsCenterNumber + c.BalanceOutNumber + c.BalanceInNumber, std::string());
    QVERIFY(!Find<QCheckBox>("CheckBox8")->isEnabled());
  }

  // A file from another workstation names profile 7, which this defaults file lacks: editing
  // and leaving a number never makes up a section for it.
  void unknownProfileWritesNoSection() {
    zv::Configuration c = form_->Config();
    c.General.SetOperatorProfile(7);
    c.SmsCenterNumber = "+70000000000";
    const QString path = user_->File("profile7.dat");
    std::string error;
    QVERIFY(zv::SaveSettingsFile(c, path.toStdString(), error));
    zv::test::ScriptedChooser chooser;
    chooser.Answer = path;
    form_->SetFileChooser(&chooser);
    form_->findChild<QAction*>(QStringLiteral("N4"))->trigger();
    QCOMPARE(form_->Config().General.OperatorProfile(), 7);
    QCOMPARE(Find<QComboBox>("ComboBox4")->currentIndex(), -1);

    QLineEdit* service = Find<QLineEdit>("Edit2");
    FocusOn(service);
    service->end(false);
    Type(service, U("1"));
    FocusOn(Find<QLineEdit>("Edit1"));
    QCOMPARE(form_->Config().SmsCenterNumber, std::string("+700000000001"));
    QCOMPARE(form_->Defaults().ReadString("7", "Name", "null"), std::string("null"));
    QCOMPARE(form_->Defaults().ReadString("7", "ServNum", "null"), std::string("null"));
    form_->SetFileChooser(nullptr);
  }

  // The keys take 14 characters; a longer number from a file is shown whole and kept until
  // the user edits it; a time source loses its box with its number.
  void numberEdits() {
    zv::Configuration& c = form_->Config();
    QLineEdit* own = Find<QLineEdit>("Edit1");
    QCheckBox* ownTime = Find<QCheckBox>("CheckBox7");
    QVERIFY(!ownTime->isEnabled());
    FocusOn(own);
    Type(own, U("+7916x1234567890123"));  // "x" refused, the 15th digit too
    QCOMPARE(own->text(), U("+7916123456789"));
    QCOMPARE(c.OwnNumber, std::string("+7916123456789"));
    QVERIFY(ownTime->isEnabled());
    ownTime->click();
    QCOMPARE(c.General.ServiceFlags() & 0x20, 0x20);
    own->selectAll();
    PressKey(own, Qt::Key_Backspace);
    QCOMPARE(c.OwnNumber, std::string());
    QVERIFY(!ownTime->isEnabled());
    QVERIFY(!ownTime->isChecked());
    QCOMPARE(c.General.ServiceFlags() & 0x20, 0);  // the box took its bit with it

    c.OwnNumber = "+791612345678901";  // 16 characters, as a device may give
    form_->RefreshPages();
    QCOMPARE(own->text(), U("+791612345678901"));
    FocusOn(own);
    FocusOn(Find<QLineEdit>("Edit2"));
    QCOMPARE(c.OwnNumber, std::string("+791612345678901"));
    FocusOn(own);
    own->end(false);
    Type(own, U("5"));  // no room
    PressKey(own, Qt::Key_Backspace);
    QCOMPARE(c.OwnNumber, std::string("+79161234567890"));

    // PIN: stored as typed, four digits or none; the address: non-digits and gaps are "0".
    QLineEdit* pin = Find<QLineEdit>("Edit8");
    FocusOn(pin);
    Type(pin, U("12a3"));
    QCOMPARE(c.PinCode, std::string());
    Type(pin, U("45"));
    QCOMPARE(pin->text(), U("1234"));
    QCOMPARE(c.PinCode, std::string("1234"));
    PressKey(pin, Qt::Key_Backspace);
    QCOMPARE(c.PinCode, std::string());
    FocusOn(own);
    QCOMPARE(pin->text(), QString());
    QLineEdit* address = Find<QLineEdit>("MaskEdit4");
    FocusOn(address);
    address->selectAll();
    Type(address, U("12"));
    QCOMPARE(c.DeviceAddress, std::string("1200"));
    FocusOn(own);
    QCOMPARE(address->text(), U("1200"));
  }

  void exclusiveTimeSources() {
    zv::Configuration& c = form_->Config();
    c.OwnNumber = "1";
    c.BalanceOutNumber = "*100#";
    c.BalanceInNumber = "2";
    form_->RefreshPages();
    QCheckBox* own = Find<QCheckBox>("CheckBox7");
    QCheckBox* balance = Find<QCheckBox>("CheckBox8");
    own->click();
    balance->click();
    QVERIFY(!own->isChecked());
    QCOMPARE(c.General.ServiceFlags() & 0x30, 0x10);
    own->click();
    QVERIFY(!balance->isChecked());
    QCOMPARE(c.General.ServiceFlags() & 0x30, 0x20);
  }

  // "Телефонная линия отключена" takes the line's own options away and offers the emulation;
  // switching it off ends the emulation but leaves the indicator variant bit.
  void lineOffRule() {
    zv::Configuration& c = form_->Config();
    QCheckBox* lineOff = Find<QCheckBox>("CheckBox4");
    QWidget* lineControls[] = {Find<QCheckBox>("CheckBox1"), Find<QCheckBox>("CheckBox2"),
                               Find<QCheckBox>("CheckBox3"), Find<QComboBox>("ComboBox3")};
    QCheckBox* emulate = Find<QCheckBox>("CheckBox5");
    QCheckBox* priority = Find<QCheckBox>("CheckBox6");
    for (QWidget* w : lineControls) QVERIFY(w->isEnabled());
    QVERIFY(!emulate->isEnabled());
    QVERIFY(emulate->isHidden() && priority->isHidden());

    lineOff->click();
    QCOMPARE(c.General.LineFlags() & 0x08, 0x08);
    for (QWidget* w : lineControls) QVERIFY(!w->isEnabled());
    QVERIFY(emulate->isEnabled() && priority->isEnabled());
    emulate->click();
    QCOMPARE(c.General.ServiceFlags(), uint8_t(0xC0));

    lineOff->click();
    QCOMPARE(c.General.LineFlags() & 0x08, 0);
    for (QWidget* w : lineControls) QVERIFY(w->isEnabled());
    QVERIFY(!emulate->isEnabled() && !emulate->isChecked());
    QVERIFY(!priority->isEnabled() && !priority->isChecked());
    QCOMPARE(c.General.ServiceFlags(), uint8_t(0x40));  // bit 6 ("Мелот") as it was
  }

  // Ticking "Телефонная линия отключена" switches off the phones reached over the line only.
  void lineOffSwitchesOffLinePhones() {
    zv::Configuration& c = form_->Config();
    zv::DestinationRec d;
    zv::PhoneRec lineOnly, cellular;
    lineOnly.Dial = cellular.Dial = "123";
    lineOnly.SetFormats(0x01);  // Contact-ID over the line, no cellular format
    cellular.SetFormats(0x11);
    lineOnly.PhoneFlags() = cellular.PhoneFlags() = 0x80;
    d.Phones = {lineOnly, cellular};
    c.DestinationList = {d};
    Find<QCheckBox>("CheckBox4")->click();
    QCOMPARE(c.DestinationList[0].Phones[0].PhoneFlags(), uint8_t(0xA0));
    QCOMPARE(c.DestinationList[0].Phones[1].PhoneFlags(), uint8_t(0x80));
  }

  void no425HzEnablesTheDelay() {
    QComboBox* delay = Find<QComboBox>("ComboBox23");
    QVERIFY(!delay->isEnabled());  // LineFlags 3 after the defaults
    Find<QCheckBox>("CheckBox2")->click();
    QVERIFY(delay->isEnabled());
    Find<QCheckBox>("CheckBox1")->click();
    QVERIFY(delay->isEnabled());
    QCOMPARE(form_->Config().General.LineFlags(), uint8_t(0xC3));
    Find<QCheckBox>("CheckBox2")->click();
    QVERIFY(!delay->isEnabled());
  }

 private:
  template <class W>
  W* Find(const char* name) {
    return zv::test::UserSession::Find<W>(form_, name);
  }

  static void TypeAndEnter(QComboBox* box, const QString& text) {
    FocusOn(box);
    Type(box, text);
    PressKey(box, Qt::Key_Return);
  }

  static void Choose(QComboBox* box, const QString& item) {
    const int index = box->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  std::unique_ptr<zv::test::UserSession> user_;
  zv::TForm1* form_ = nullptr;
};

QTEST_MAIN(GeneralPageTest)
#include "general_page_test.moc"
