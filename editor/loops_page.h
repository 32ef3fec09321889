#pragma once
// The "Шлейфы" page of the main window: the four loops and their interval tables.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class LoopsPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Шлейфы";

  explicit LoopsPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
