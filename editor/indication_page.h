#pragma once
// The "Индикация" page of the main window: indication flags.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class IndicationPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Индикация";

  explicit IndicationPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
