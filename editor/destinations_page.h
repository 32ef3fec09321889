#pragma once
// The "Адресаты" page of the main window: destinations and their phones.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class DestinationsPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Адресаты";

  explicit DestinationsPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
