#pragma once
// The "Адресаты" page of the main window: destinations and their phones.
#include "editor/editor_page.h"

class QComboBox;

namespace zv {

class DestinationsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit DestinationsPage(EditorContext& context, QWidget* parent = nullptr);

  void Refresh() override;

 private:
  // The eight voice-message repeat choices of a phone, "i: n" from the general block's
  // VoiceRepeatTable entries 0..7, with item `index` selected.
  void FillVoiceRepeatList(int index);

  QComboBox* ComboBox8;
};

}  // namespace zv
