#pragma once
// GUI tests start the program in a temporary folder that stands in for the executable's
// folder: it holds a copy of the delivered defaults file, and the "Settings" folder appears
// in it. A scripted chooser answers the file dialogs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_paths.h"
#include "app/file_chooser.h"

namespace zv::test {

inline QString DeliveredDefaultsFile() {
  const QByteArray binaryDir = qgetenv("ZV_BINARY_DIR");
  const QString dir = binaryDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                          : QString::fromLocal8Bit(binaryDir);
  return QDir(dir).filePath(QStringLiteral("ZavIved.ini"));
}

class AppFolder {
 public:
  AppFolder() {
    if (!dir_.isValid()) qFatal("cannot create a temporary folder");
    if (!QFile::copy(DeliveredDefaultsFile(), Paths().DefaultsPath))
      qFatal("cannot copy %s", qPrintable(DeliveredDefaultsFile()));
    QFile::setPermissions(Paths().DefaultsPath,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser);
  }
  AppPaths Paths() const { return PathsIn(dir_.path()); }
  QString File(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

// Answers the open and save dialogs with prepared names and remembers where they started.
class ScriptedChooser : public FileChooser {
 public:
  QString Answer;  // empty: the user cancels
  QString LastFolder, LastFilter;
  int Calls = 0;

  QString OpenFileName(QWidget*, const QString& folder, const QString& filter) override {
    return Record(folder, filter);
  }
  QString SaveFileName(QWidget*, const QString& folder, const QString& filter) override {
    return Record(folder, filter);
  }

 private:
  QString Record(const QString& folder, const QString& filter) {
    ++Calls;
    LastFolder = folder;
    LastFilter = filter;
    return Answer;
  }
};

}  // namespace zv::test
