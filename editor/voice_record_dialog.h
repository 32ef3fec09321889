#pragma once
// Voice message recording dialog.
#include <QDialog>

namespace zv {

class TForm9 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm9(QWidget* parent = nullptr);
};

}  // namespace zv
