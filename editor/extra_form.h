#pragma once
// An additional window without behaviour of its own; created at start and never shown.
#include <QDialog>

namespace zv {

class TForm8 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm8(QWidget* parent = nullptr);
};

}  // namespace zv
