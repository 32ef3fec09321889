#pragma once
// The "Голос. сообщения" page of the main window: the messages recorded on the device's voice
// chip, read, recorded, played and deleted directly on the device.
#include "editor/editor_page.h"
#include "editor/voice_state.h"

class QPushButton;
class QTreeWidget;

namespace zv {

class VoicePage : public EditorPage {
  Q_OBJECT

 public:
  explicit VoicePage(EditorContext& context, QWidget* parent = nullptr);

  // The busy mark: set while a message is recorded or played; the main window then refuses
  // to change pages or to close.
  bool Busy() const { return state_.Busy; }
  void SetBusy(bool busy) { state_.Busy = busy; }

  // The configuration was replaced: the chip is forgotten until "Считать" runs again.
  void Refresh() override;
  void Shown() override;

 private:
  void RefillList();
  void UpdateButtons();
  void MessageListSelectItem();
  void Button19Click();
  void Button8Click();
  void Button15Click();
  void Button5Click();
  void Button16Click();
  void Button17Click();
  void OpenRecordDialog(const QString& name, bool canPlay);

  QTreeWidget* MessageList;
  QPushButton* Button19;  // "Считать"
  QPushButton* Button8;   // "Добавить"
  QPushButton* Button15;  // "Заменить"
  QPushButton* Button5;   // "Проиграть" / "Остановить"
  QPushButton* Button16;  // "Удалить"
  QPushButton* Button17;  // "Удалить все"
  VoiceState state_;
};

}  // namespace zv
