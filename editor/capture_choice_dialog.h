#pragma once
// Replace / add / cancel choice for an existing modem capture file.
#include <QDialog>

namespace zv {

class T_FileDialog : public QDialog {
  Q_OBJECT

 public:
  explicit T_FileDialog(QWidget* parent = nullptr);
};

}  // namespace zv
