#pragma once
// The "Голос. сообщения" page of the main window: the device's recorded voice messages.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class VoicePage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Голос. сообщения";

  explicit VoicePage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

  // The busy mark: set while a message is recorded or played; the main window then refuses
  // to change pages.
  bool Busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }

 private:
  EditorContext& context_;
  bool busy_ = false;
};

}  // namespace zv
