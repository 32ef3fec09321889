#pragma once
// Time events dialog: events raised at set times of day.
#include <QDialog>

namespace zv {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);
};

}  // namespace zv
