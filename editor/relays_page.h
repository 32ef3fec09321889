#pragma once
// The "Реле" page of the main window: the three relay outputs and their reactions.
#include "editor/editor_page.h"

class QLabel;

namespace zv {

class RelaysPage : public EditorPage {
  Q_OBJECT

 public:
  explicit RelaysPage(EditorContext& context, QWidget* parent = nullptr);

  // Leaving the page stops the reaction preview.
  void Hidden() override;

  // One step of the main window's reaction preview: "Тип реакции " is underlined while the
  // step switches the relay on.
  void ShowPreviewStep(bool relayOn);

 signals:
  // The main window runs the preview of a reaction (bits 0..2 the entry of ReactionList,
  // bit 7 repeat) and stops it.
  void ReactionPreviewRequested(int reaction);
  void ReactionPreviewStopRequested();

 private:
  QLabel* Label29;
};

}  // namespace zv
