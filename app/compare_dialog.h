#pragma once
// "Сравнение с устройством": the differences between the editor's configuration, as
// programming it would leave the device, and the device itself, one row per value a page shows
// differently; "Нет различий" when there are none. The list can be saved as UTF-8 text.
#include <QDialog>
#include <functional>
#include <vector>

#include "model/difference_rows.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zv {

class Feedback;
class FileChooser;

class CompareDialog : public QDialog {
  Q_OBJECT

 public:
  // `chooser` asks for the file of "Сохранить список…", starting in `folder`.
  CompareDialog(std::function<FileChooser&()> chooser, QString folder, Feedback& feedback,
                QWidget* parent = nullptr);

  // Fills the list; the dialog is then shown by the caller.
  void ShowRows(const std::vector<DifferenceRow>& rows);

 private:
  void SaveList();

  QTreeWidget* CompareList;
  QLabel* NoDifferences;
  QPushButton* SaveListButton;
  QPushButton* CloseButton;

  std::function<FileChooser&()> chooser_;
  QString folder_;
  Feedback& feedback_;
  std::vector<DifferenceRow> rows_;
};

}  // namespace zv
