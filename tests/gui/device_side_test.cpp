// The device side of the programming page against the simulated transmitter: "Сравнить" with
// its window, "Проверять запись", and the copies of the device kept before programming and
// after reading.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/app_paths.h"
#include "app/compare_dialog.h"
#include "app/main_window.h"
#include "app/programming_page.h"
#include "link/device_protocol.h"
#include "model/difference_rows.h"
#include "model/loop_events.h"
#include "model/settings_file.h"
#include "model/text_1251.h"
#include "support/child_process.h"
#include "support/gui_user.h"
#include "support/simulated_window.h"
#include "support/temp_dir.h"

namespace {

using zv::test::Find;

QString U(const char* text) { return QString::fromUtf8(text); }
constexpr const char* kPassword = "1234";

zv::sim::SimSettings DeviceSettings() {
  zv::sim::SimSettings s;
  s.Password = kPassword;
  return s;
}

std::string FileBytes(const zv::Configuration& c) {
  std::string bytes, error;
  if (!zv::EncodeSettingsFile(c, bytes, error)) return "not encodable: " + error;
  return bytes;
}

}  // namespace

class DeviceSideTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<zv::test::SimulatedWindow>(recorder_, DeviceSettings());
    QVERIFY(window_->Start());
    form_ = &window_->Form();
    form_->SetFileChooser(&chooser_);
    page_ = form_->TabSheet7;
    form_->PageControl1->setCurrentWidget(page_);
    Find<QLineEdit>(page_, "Edit10")->setText(QString::fromLatin1(kPassword));
    // The editor holds one destination with one phone, programmed into the device.
    zv::Configuration& c = form_->Config();
    zv::DestinationRec d;
    d.Name = zv::Utf8ToCp1251("Пульт");
    zv::PhoneRec p;
    p.Name = zv::Utf8ToCp1251("Основной");
    p.Dial = "1234";
    p.SetFormats(0x10);
    d.Phones.push_back(p);
    c.DestinationList.push_back(d);
    Click("Button1");
    QCOMPARE(recorder_.Messages.size(), size_t(1));
    QVERIFY(recorder_.LastText().rfind("Устройство запрограммированно", 0) == 0);
    recorder_.Messages.clear();
  }

  void cleanup() {
    window_.reset();
    recorder_.Messages.clear();
  }

  void ticksAreOnByDefaultAndRemembered() {
    auto* verify = Find<QCheckBox>(page_, "VerifyBox");
    auto* backup = Find<QCheckBox>(page_, "BackupBox");
    QVERIFY(verify->isChecked());
    QVERIFY(backup->isChecked());
    QCOMPARE(verify->text(), U("Проверять запись"));
    QCOMPARE(backup->text(), U("Сохранять копию устройства"));
    verify->click();
    // A program started later with the same per-user settings shows the choice.
    const zv::AppPaths paths = window_->Session.Folder.Paths();
    QSettings settings(paths.SettingsPath, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Programming/VerifyWrite")).toBool(), false);
    zv::ProgrammingPage later(form_->Context(), paths, [this]() -> zv::FileChooser& { return chooser_; });
    QVERIFY(!Find<QCheckBox>(&later, "VerifyBox")->isChecked());
    QVERIFY(Find<QCheckBox>(&later, "BackupBox")->isChecked());
  }

  // A phone number and a loop kind changed in the editor: exactly those two rows; after
  // "Загрузить" none.
  void compareListsWhatTheDeviceHoldsDifferently() {
    zv::Configuration& c = form_->Config();
    const zv::LoopKind kind = zv::KindOfLoop(c, 1);
    c.DestinationList[0].Phones[0].Dial = "5678";
    zv::SetLoopKind(c, 1, kind == zv::LoopKind::Fire ? zv::LoopKind::Guard : zv::LoopKind::Fire);
    const auto memory = window_->Device.Memory();

    Click("CompareButton");
    QVERIFY(recorder_.Messages.empty());  // the list is the result, no message
    QCOMPARE(window_->Device.Memory(), memory);
    QTreeWidget* list = ShownList();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(Row(list, 0), QStringList({U("Адресаты"), U("Пульт / Основной"), U("Номер телефона"),
                                         U("5678"), U("1234")}));
    QCOMPARE(Row(list, 1).mid(0, 3), QStringList({U("Шлейфы"), U("Шлейф 2"), U("Тип шлейфа")}));
    QCOMPARE(Row(list, 1)[3], kind == zv::LoopKind::Fire ? U("Охранный шлейф") : U("Пожарный шлейф"));
    QVERIFY(Find<QLabel>(form_, "NoDifferences")->isHidden());
    Find<QPushButton>(form_, "CloseButton")->click();
    QVERIFY(!Find<zv::CompareDialog>(form_, "CompareDialog")->isVisible());

    Click("Button1");
    recorder_.Messages.clear();
    Click("CompareButton");
    QCOMPARE(ShownList()->topLevelItemCount(), 0);
    QVERIFY(ShownList()->isHidden());
    QVERIFY(!Find<QLabel>(form_, "NoDifferences")->isHidden());
  }

  // The window's list saved as text is what zuzavizar-cli compare --tsv prints for the same
  // device and file.
  void theSavedListIsWhatTheCommandLinePrints() {
    const std::string cli = zv::test::BuiltProgram("zuzavizar-cli");
    const std::string simProgram = zv::test::BuiltProgram("virel-sim");
    if (cli.empty() || simProgram.empty()) QSKIP("zuzavizar-cli and virel-sim are not built");
    zv::Configuration& c = form_->Config();
    c.OwnNumber = "+7900";
    c.DestinationList[0].Phones[0].Dial = "5678";
    c.General.LineFlags() ^= 0x80;
    zv::test::TempDir dir;
    std::string error;
    zv::Configuration file = c;
    QVERIFY2(zv::SaveSettingsFile(file, dir.File("editor.dat"), error), error.c_str());

    Click("CompareButton");
    chooser_.Answer = QString::fromStdString(dir.File("list"));  // ".txt" is added
    Find<QPushButton>(form_, "SaveListButton")->click();
    const std::string saved = zv::test::TempDir::Read(dir.File("list.txt"));
    QVERIFY(ShownList()->topLevelItemCount() == 3);

    QVERIFY(window_->Device.SaveMemory(dir.File("memory.bin"), error));
    const std::string link = dir.File("com");
    zv::test::BackgroundProcess sim(simProgram, {"--link", link, "--password", kPassword, "--memory",
                                                 dir.File("memory.bin")});
    QVERIFY(sim.Started());
    QVERIFY(zv::test::WaitForPath(link));
    const zv::test::ProcessResult r = zv::test::RunProcess(
        cli, {"compare", dir.File("editor.dat"), "--port", link, "--tsv"}, {{"ZV_PASSWORD", kPassword}});
    QCOMPARE(r.ExitCode, 1);
    QCOMPARE(QString::fromStdString(r.Out), QString::fromStdString(saved));
    QCOMPARE(sim.Stop(), 0);
  }

  void aFailedReadShowsNoList() {
    Find<QLineEdit>(page_, "Edit10")->setText(QStringLiteral("9999"));
    Click("CompareButton");
    QCOMPARE(recorder_.Messages.size(), size_t(1));
    QCOMPARE(recorder_.Messages[0].Caption, std::string("Ошибка"));
    QVERIFY(!form_->findChild<zv::CompareDialog*>(QStringLiteral("CompareDialog")));
  }

  // A device that keeps a byte of every 40th write wrong: with "Проверять запись" the run fails
  // with the addresses and nothing tells of success; without it success is reported.
  void verifyingCatchesAWrongByte() {
    window_->Device.Faults.CorruptEveryWrite = 40;
    Find<QCheckBox>(page_, "BackupBox")->click();  // the copy is not what this is about
    zv::Configuration& c = form_->Config();
    c.ConfigStamp.clear();
    Click("Button1");
    QCOMPARE(recorder_.Messages.size(), size_t(1));
    QCOMPARE(recorder_.Messages[0].Caption, std::string("Ошибка проверки записи"));
    QVERIFY2(recorder_.LastText().find("По адресам 0x") == 0, recorder_.LastText().c_str());
    QVERIFY(c.ConfigStamp.empty());
    QCOMPARE(Find<QProgressBar>(page_, "pBar")->value(), 0);

    recorder_.Messages.clear();
    Find<QCheckBox>(page_, "VerifyBox")->click();
    Click("Button1");
    QCOMPARE(recorder_.Messages.size(), size_t(1));
    QCOMPARE(recorder_.LastText(), std::string("Устройство запрограммированно"));
  }

  // "Считать" keeps what it read; a programming keeps the device's state before it, names the
  // copy, and the copy opened and saved again is byte for byte what "Считать" gave.
  void copiesOfTheDeviceBeforeProgrammingAndAfterReading() {
    const QString folder = zv::BackupsFolder(window_->Session.Folder.Paths());
    QDir(folder).removeRecursively();
    Click("Button3");
    QCOMPARE(recorder_.LastText(), std::string("Настройки считаны"));
    const std::string read = FileBytes(form_->Config());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

    form_->Config().OwnNumber = "+7911";
    recorder_.Messages.clear();
    Click("Button1");
    QCOMPARE(recorder_.Messages.size(), size_t(1));
    const std::string shown = recorder_.LastText();
    const std::string prefix = "Устройство запрограммированно\nКопия устройства сохранена: ";
    QVERIFY2(shown.rfind(prefix, 0) == 0, shown.c_str());
    const std::string copy = shown.substr(prefix.size());
    QVERIFY2(QFileInfo(QString::fromStdString(copy)).dir() == QDir(folder), copy.c_str());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

    zv::Configuration opened;
    QVERIFY(zv::OpenSettingsFile(opened, form_->Context().Defaults, copy, recorder_) == zv::SettingsFileStatus::Read);
    opened.CurrentFileName = form_->Config().CurrentFileName;
    QCOMPARE(FileBytes(opened), read);

    // Without the tick neither reading nor programming keeps a copy.
    Find<QCheckBox>(page_, "BackupBox")->click();
    Click("Button3");
    Click("Button1");
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
  }

  // The copy cannot be read: nothing is written and the user is told why.
  void aFailedBackupReadStartsNoProgramming() {
    window_->Device.Faults.ErrorCommand = zv::kCmdReadEeprom;  // every read is refused
    window_->Device.Faults.ErrorCode = 0x05;
    const auto memory = window_->Device.Memory();
    Click("Button1");
    QCOMPARE(window_->Device.Memory(), memory);
    QVERIFY(recorder_.Messages.size() >= 2);
    QCOMPARE(recorder_.LastText(), std::string("Копия устройства не считана: программирование не начато."));
  }

 private:
  void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(page_, name), Qt::LeftButton); }
  QTreeWidget* ShownList() {
    auto* dialog = Find<zv::CompareDialog>(form_, "CompareDialog");
    if (!dialog->isVisible()) qFatal("the comparison window is not shown");
    return Find<QTreeWidget>(dialog, "CompareList");
  }
  static QStringList Row(QTreeWidget* list, int row) {
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column) texts << list->topLevelItem(row)->text(column);
    return texts;
  }

  zv::test::RecordingFeedback recorder_;
  std::unique_ptr<zv::test::SimulatedWindow> window_;
  zv::TForm1* form_ = nullptr;
  zv::ProgrammingPage* page_ = nullptr;
  zv::test::ScriptedChooser chooser_;
};

QTEST_MAIN(DeviceSideTest)
#include "device_side_test.moc"
