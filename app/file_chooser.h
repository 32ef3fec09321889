#pragma once
// Asks the user for a file name to open or to save. The window uses the platform dialogs;
// tests put in a chooser that answers without a modal dialog.
#include <QString>

class QWidget;

namespace zv {

class Feedback;

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Empty when the user cancels. `filter` is a Qt name filter such as "*.dat (*.dat)".
  virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
  // Does not ask about overwriting: the caller asks once it knows the final name.
  virtual QString SaveFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
};

class DialogFileChooser : public FileChooser {
 public:
  QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& folder, const QString& filter) override;
};

// True when `path` does not exist yet or the user agrees to replace it ("<name> уже существует.
// Заменить?"); asked once the final name, extension included, is known.
bool MayReplace(const QString& path, Feedback& feedback);

}  // namespace zv
