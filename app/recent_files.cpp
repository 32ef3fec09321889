#include "app/recent_files.h"

#include <QDir>
#include <QFileInfo>

namespace zv {
namespace {

const char* const kRecentFilesKey = "RecentFiles";

// One spelling per file, whatever way it was reached.
QString Normalized(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

RecentFiles::RecentFiles(const QString& settingsPath)
    : settings_(settingsPath, QSettings::IniFormat) {}

void RecentFiles::Add(const QString& path) {
  const QString file = Normalized(path);
  QStringList files = Stored();
  files.removeAll(file);
  files.prepend(file);
  Store(files.mid(0, kMaxFiles));
}

QStringList RecentFiles::Existing() {
  const QStringList stored = Stored();
  QStringList files;
  for (const QString& file : stored)
    if (QFileInfo(file).isFile()) files << file;
  if (files != stored) Store(files);
  return files;
}

QStringList RecentFiles::Stored() {
  settings_.sync();  // another running copy of the program may have added files
  return settings_.value(QLatin1String(kRecentFilesKey)).toStringList().mid(0, kMaxFiles);
}

void RecentFiles::Store(const QStringList& files) {
  settings_.setValue(QLatin1String(kRecentFilesKey), files);
  settings_.sync();
}

}  // namespace zv
