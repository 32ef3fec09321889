#pragma once
// The "Реле" page of the main window: the three relay outputs and their reactions.
#include <QWidget>

#include "editor/editor_context.h"

class QLabel;

namespace zv {

class RelaysPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Реле";

  explicit RelaysPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

  // "Тип реакции ": the main window's reaction preview underlines it while a step is on.
  QLabel* Label29;

 signals:
  // The main window runs the preview of a reaction (bits 0..2 the entry of ReactionList,
  // bit 7 repeat) and stops it.
  void ReactionPreviewRequested(int reaction);
  void ReactionPreviewStopRequested();

 private:
  EditorContext& context_;
};

}  // namespace zv
