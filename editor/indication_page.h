#pragma once
// The "Индикация" page of the main window: which loop events the touch-memory indicator output
// shows, which kinds of events are announced by sound, and which indicator unit is fitted.
#include "editor/editor_page.h"

class QRadioButton;
class QGroupBox;

namespace zv {

class IndicationPage : public EditorPage {
  Q_OBJECT

 public:
  explicit IndicationPage(EditorContext& context, QWidget* parent = nullptr);

  void Refresh() override;
  void Shown() override;

 private:
  void ShowVariant();

  QGroupBox* RadioGroup1;
  QRadioButton* kiras_;
  QRadioButton* melot_;
};

}  // namespace zv
