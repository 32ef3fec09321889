#pragma once
// Time events dialog: events raised at set times of day.
#include <QDialog>

#include "editor/editor_context.h"

namespace zv {

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(EditorContext& context, QWidget* parent = nullptr);

 private:
  EditorContext& context_;
};

}  // namespace zv
