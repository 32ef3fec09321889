#pragma once
// Destination settings dialog: name and common options of a new destination.
#include <QDialog>

#include "editor/editor_context.h"

namespace zv {

class TForm5 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm5(EditorContext& context, QWidget* parent = nullptr);

 private:
  EditorContext& context_;
};

}  // namespace zv
