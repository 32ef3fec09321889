#pragma once
// The "Адресаты" page of the main window: destinations and their phones.
#include <QWidget>

#include "editor/editor_context.h"

class QComboBox;

namespace zv {

class DestinationsPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Адресаты";

  explicit DestinationsPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

  // The eight voice-message repeat choices of a phone, "i: n" from the general block's
  // VoiceRepeatTable entries 1..8, with item `index` selected.
  void FillVoiceRepeatList(int index);

  QComboBox* ComboBox8;

 private:
  EditorContext& context_;
};

}  // namespace zv
