#pragma once
// Voice message recording dialog.
#include <QDialog>

#include "editor/editor_context.h"

namespace zv {

class TForm9 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm9(EditorContext& context, QWidget* parent = nullptr);

 private:
  EditorContext& context_;
};

}  // namespace zv
