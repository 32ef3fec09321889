// The "Индикация" page: each box its own bit, the indicator variant on the bit it shares with
// the general page, and a "Кирас" configuration that a device below level 14 accepts.
#include "editor/indication_page.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "model/settings_file.h"
#include "support/child_process.h"
#include "support/gui_user.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

struct BoxBit {
  const char* Name;
  bool OnLineFlags;  // else IndicationFlags
  uint8_t Bit;
};

constexpr BoxBit kBoxes[] = {
    {"CheckBox47", false, 0x08}, {"CheckBox49", false, 0x04}, {"CheckBox50", false, 0x02},
    {"CheckBox51", false, 0x01}, {"CheckBox54", false, 0x80}, {"CheckBox52", false, 0x40},
    {"CheckBox53", false, 0x20}, {"CheckBox55", false, 0x10}, {"CheckBox56", true, 0x01},
};

}  // namespace

class IndicationPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    user_ = std::make_unique<zv::test::UserSession>();
    QVERIFY(user_->Start("TabSheet11"));
    form_ = user_->Form;
  }
  void cleanup() { user_.reset(); }

  void eachBoxFlipsExactlyItsBit() {
    zv::Configuration& c = form_->Config();
    QCOMPARE(c.IndicationFlags, uint8_t(0xFF));
    for (const BoxBit& b : kBoxes) {
      auto* box = form_->findChild<QCheckBox*>(QString::fromLatin1(b.Name));
      QVERIFY2(box, b.Name);
      const uint8_t indication = c.IndicationFlags, line = c.General.LineFlags();
      QCOMPARE(box->isChecked(), bool((b.OnLineFlags ? line : indication) & b.Bit));
      box->click();
      QCOMPARE(c.IndicationFlags, uint8_t(b.OnLineFlags ? indication : indication ^ b.Bit));
      QCOMPARE(c.General.LineFlags(), uint8_t(b.OnLineFlags ? line ^ b.Bit : line));
    }
    QCOMPARE(c.IndicationFlags, uint8_t(0x00));
    QCOMPARE(c.General.LineFlags(), uint8_t(0x02));
  }

  // The variant follows the stored bit whenever the page is shown, also after the general
  // page's emulation priority box changed it.
  void variantFollowsTheSharedBit() {
    zv::Configuration& c = form_->Config();
    QCOMPARE(Find<QGroupBox>("RadioGroup1")->title(), U("Исполнение БВИ"));
    QVERIFY(Variant(U("Мелот"))->isChecked());  // ServiceFlags 0x40 after the defaults
    Variant(U("Кирас"))->click();
    QCOMPARE(c.General.ServiceFlags() & 0x40, 0);
    Variant(U("Мелот"))->click();
    QCOMPARE(c.General.ServiceFlags() & 0x40, 0x40);

    user_->ShowPage("TabSheet1");
    Find<QCheckBox>("CheckBox4")->click();  // the line off offers the emulation priority
    Find<QCheckBox>("CheckBox6")->click();  // unticked: the shared bit goes
    QCOMPARE(c.General.ServiceFlags() & 0x40, 0);
    user_->ShowPage("TabSheet11");
    QVERIFY(Variant(U("Кирас"))->isChecked());
  }

  // "Кирас" clears the bit a device below software level 14 refuses; programming such a
  // device with the saved file then succeeds.
  void kirasProgramsALevel13Device() {
    const std::string cli = zv::test::BuiltProgram("zuzavizar-cli");
    const std::string sim = zv::test::BuiltProgram("virel-sim");
    if (cli.empty() || sim.empty()) QSKIP("zuzavizar-cli and virel-sim are not built");
    Variant(U("Кирас"))->click();
    QCOMPARE(form_->Config().General.ServiceFlags(), uint8_t(0x00));
    const QString path = user_->File("kiras.dat");
    std::string error;
    QVERIFY(zv::SaveSettingsFile(form_->Config(), path.toStdString(), error));

    const std::string link = user_->File("com").toStdString();
    zv::test::BackgroundProcess device(sim, {"--link", link, "--password", "135790", "--level", "13"});
    QVERIFY(device.Started());
    QVERIFY(zv::test::WaitForPath(link));
    const zv::test::ProcessResult r = zv::test::RunProcess(
        cli, {"program", path.toStdString(), "--port", link}, {{"ZV_PASSWORD", "135790"}});
    QVERIFY2(r.ExitCode == 0, r.Err.c_str());
    QCOMPARE(QString::fromStdString(r.Err), U("Устройство запрограммированно\n"));
  }

 private:
  template <class W>
  W* Find(const char* name) {
    return zv::test::UserSession::Find<W>(form_, name);
  }

  QRadioButton* Variant(const QString& text) {
    for (QRadioButton* b : Find<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>())
      if (b->text() == text) return b;
    qFatal("no variant %s", qPrintable(text));
  }

  std::unique_ptr<zv::test::UserSession> user_;
  zv::TForm1* form_ = nullptr;
};

QTEST_MAIN(IndicationPageTest)
#include "indication_page_test.moc"
