#pragma once
// Touch-memory key read dialog: waits for a key presented to the device's reader.
#include <QDialog>

namespace zv {

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);
};

}  // namespace zv
