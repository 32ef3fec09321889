#pragma once
// Event parameters dialog: edits the selected event in place.
#include <QDialog>

#include "editor/editor_context.h"

namespace zv {

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(EditorContext& context, QWidget* parent = nullptr);

 private:
  EditorContext& context_;
};

}  // namespace zv
