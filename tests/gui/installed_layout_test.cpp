// An installed program (its defaults file in ../share/zuzavizar) writes only into the user's
// folders: a per-user copy of the defaults file and its own settings in the configuration
// folder, "Settings" in the data folder. The prefix stays as it was, whoever runs the program.
#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_paths.h"
#include "app/main_window.h"
#include "app/qt_feedback.h"
#include "app/start_up.h"
#include "support/gui_app_folder.h"
#include "support/recording_feedback.h"

namespace {

// Every file under `root` with its content's hash: what "unchanged" means for the prefix.
QStringList Snapshot(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    QByteArray hash;
    if (file.open(QIODevice::ReadOnly))
      hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    entries << path + " " + hash;
  }
  entries.sort();
  return entries;
}

}  // namespace

class InstalledLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    prefix_ = root_->filePath("prefix");
    QVERIFY(QDir().mkpath(prefix_ + "/bin"));
    QVERIFY(QDir().mkpath(prefix_ + "/share/zuzavizar"));
    installed_ = prefix_ + "/share/zuzavizar/ZavIved.ini";
    QVERIFY(QFile::copy(zv::test::DeliveredDefaultsFile(), installed_));
    QFile::setPermissions(installed_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    qputenv("XDG_CONFIG_HOME", root_->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", root_->filePath("data").toLocal8Bit());
    feedback_.SetSink(&recorder_);
  }

  void cleanup() {
    windows_.reset();
    feedback_.SetSink(nullptr);
  }

  void portableWhenTheDefaultsFileLiesBesideTheExecutable() {
    const QString folder = root_->filePath("portable");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(zv::test::DeliveredDefaultsFile(), folder + "/ZavIved.ini"));
    const zv::AppPaths paths = zv::PathsForExecutableDir(folder);
    QVERIFY(!paths.Installed);
    QCOMPARE(paths.DefaultsPath, folder + "/ZavIved.ini");
    QCOMPARE(paths.DataDir, folder);
    QCOMPARE(paths.SettingsPath, folder + "/zuzavizar.conf");
  }

  void installedProgramWorksInTheUsersFolders() {
    const QStringList before = Snapshot(prefix_);
    const zv::AppPaths paths = zv::PathsForExecutableDir(prefix_ + "/bin");
    QVERIFY(paths.Installed);
    const QString copy = root_->filePath("config/zuzavizar/ZavIved.ini");
    QCOMPARE(paths.DefaultsPath, copy);
    QCOMPARE(paths.DataDir, root_->filePath("data/zuzavizar"));
    QVERIFY(QFile(copy).permissions() & QFile::WriteOwner);

    windows_ = zv::StartUp(paths, feedback_);
    QVERIFY(windows_);
    QVERIFY(recorder_.Messages.empty());
    zv::TForm1& form = *windows_->Form1;
    QCOMPARE(form.SettingsFolder(), root_->filePath("data/zuzavizar/Settings"));
    QVERIFY(QDir(form.SettingsFolder()).exists());

    zv::test::ScriptedChooser chooser;
    form.SetFileChooser(&chooser);
    chooser.Answer = form.SettingsFolder() + "/object";
    form.findChild<QAction*>("N5")->trigger();
    QVERIFY(QFile::exists(form.SettingsFolder() + "/object.dat"));
    QVERIFY(recorder_.Messages.empty());
    // The recent files are the user's own settings.
    QCOMPARE(paths.SettingsPath, root_->filePath("config/zuzavizar/zuzavizar.conf"));
    QVERIFY(QFile(paths.SettingsPath).size() > 0);
    QCOMPARE(Snapshot(prefix_), before);

    // The copy is made once; the user's own changes stay on the next start.
    QFile user(copy);
    QVERIFY(user.open(QIODevice::Append));
    user.write("\n");
    user.close();
    const QByteArray edited = Read(copy);
    QCOMPARE(zv::PathsForExecutableDir(prefix_ + "/bin").DefaultsPath, copy);
    QCOMPARE(Read(copy), edited);
  }

  // A damaged per-user copy is checked like any defaults file; the message names it.
  void damagedCopyIsRefusedNamingItsPath() {
    const zv::AppPaths paths = zv::PathsForExecutableDir(prefix_ + "/bin");
    QFile user(paths.DefaultsPath);
    QVERIFY(user.open(QIODevice::Append));
    user.write("x=1\n");
    user.close();
    windows_ = zv::StartUp(paths, feedback_);
    QVERIFY(!windows_);
    QCOMPARE(recorder_.Messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(recorder_.Messages[0].Text).endsWith(paths.DefaultsPath));
  }

 private:
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  std::unique_ptr<QTemporaryDir> root_;
  QString prefix_, installed_;
  zv::test::RecordingFeedback recorder_;
  zv::QtFeedback feedback_;
  std::unique_ptr<zv::AppWindows> windows_;
};

QTEST_MAIN(InstalledLayoutTest)
#include "installed_layout_test.moc"
