#pragma once
// SMS messages editor.
#include <QDialog>

namespace zv {

class TForm7 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm7(QWidget* parent = nullptr);
};

}  // namespace zv
