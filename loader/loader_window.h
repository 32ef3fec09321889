#pragma once
// Firmware loader window.
#include <QDialog>

namespace zv {

class TForm6 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm6(QWidget* parent = nullptr);
};

}  // namespace zv
