#pragma once
// Destination settings dialog: name and common options of a new destination.
#include <QDialog>

namespace zv {

class TForm5 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm5(QWidget* parent = nullptr);
};

}  // namespace zv
