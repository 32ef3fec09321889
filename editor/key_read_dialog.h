#pragma once
// Touch-memory key read dialog: waits for a key presented to the device's reader.
#include <QDialog>

#include "editor/editor_context.h"

namespace zv {

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(EditorContext& context, QWidget* parent = nullptr);

 private:
  EditorContext& context_;
};

}  // namespace zv
