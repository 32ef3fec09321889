#pragma once
// The shape of every page of the main window. The window calls Refresh() after the whole
// configuration was replaced ("Новый", opening a file, reading the device), Shown() when the
// page becomes the current one and Hidden() when it is left. Pages edit the configuration in
// place and reach other pages only through the model (stale marks) or the context.
#include <QWidget>

#include "editor/bind.h"
#include "editor/editor_context.h"

namespace zv {

class EditorPage : public QWidget {
  Q_OBJECT

 public:
  // `objectName` is the page's documented sheet name ("TabSheet1" ...), `caption` its tab text.
  EditorPage(EditorContext& context, const char* objectName, const char* caption,
             QWidget* parent = nullptr);

  const QString& Caption() const { return caption_; }

  // The whole configuration was replaced: show it again. The default refills the bindings.
  virtual void Refresh();
  // The page became current: check stale marks, refill what they name.
  virtual void Shown() {}
  // The page was left.
  virtual void Hidden() {}

 protected:
  Configuration& Config() { return context_.Config; }
  EditorContext& context_;
  Bindings bind_;

 private:
  QString caption_;
};

}  // namespace zv
