#pragma once
// Event parameters dialog: edits the selected event in place.
#include <QDialog>

namespace zv {

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);
};

}  // namespace zv
