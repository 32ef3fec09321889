#pragma once
// SMS messages editor.
#include <QDialog>

#include "editor/editor_context.h"

namespace zv {

class TForm7 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm7(EditorContext& context, QWidget* parent = nullptr);

 private:
  EditorContext& context_;
};

}  // namespace zv
