#pragma once
// The "Голос. сообщения" page of the main window: the device's recorded voice messages.
#include "editor/editor_page.h"

namespace zv {

class VoicePage : public EditorPage {
  Q_OBJECT

 public:
  explicit VoicePage(EditorContext& context, QWidget* parent = nullptr);

  // The busy mark: set while a message is recorded or played; the main window then refuses
  // to change pages.
  bool Busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }

 private:
  bool busy_ = false;
};

}  // namespace zv
