#pragma once
// The settings files opened or saved last, newest first, kept in the per-user settings so that
// they outlive the program.
#include <QSettings>
#include <QString>
#include <QStringList>

namespace zv {

class RecentFiles {
 public:
  static constexpr int kMaxFiles = 8;

  // `settingsPath`: the per-user settings file (AppPaths::SettingsPath).
  explicit RecentFiles(const QString& settingsPath);

  // Puts `path` first, once, and keeps the newest kMaxFiles.
  void Add(const QString& path);
  // The files that still exist, newest first; those that are gone are forgotten.
  QStringList Existing();

 private:
  QStringList Stored();
  void Store(const QStringList& files);

  QSettings settings_;
};

}  // namespace zv
