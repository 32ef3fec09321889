#pragma once
// What every editor page of the main window works with: the one configuration, the defaults
// file, the message seam, the shared popup menu, the shared typing flag of the editable
// combo boxes, the one COM port, the lock of device runs and the dialogs. The main window owns
// all of it for the whole run.
#include <functional>
#include <string>

#include "model/configuration.h"
#include "model/defaults_file.h"
#include "model/feedback.h"

class QMenu;

namespace zv {

class ComPort;
class DeviceRunLock;
struct DialogSet;

struct EditorContext {
  Configuration& Config;
  DefaultsFile& Defaults;
  Feedback& Messages;
  // The one popup menu of the main window; each page empties and fills it on its context popup.
  QMenu& DestMenu;
  // Typing flag of the editable combo boxes: set on the first key of an edit, cleared on commit.
  int ComboEditing = 0;
  // The events filter shared by the events list and the reports table; on at start.
  bool EventFilterOn = true;
  // The one COM port of the program (port state and terminal mode); set by the main window
  // before any page uses it.
  ComPort* Port = nullptr;
  // Locks the window's pages and menus while a device operation runs (editor/device_run.h);
  // set by the main window.
  DeviceRunLock* DeviceRuns = nullptr;
  // The engineer password of the programming page (Windows-1251), for operations that take
  // access; set by the main window.
  std::function<std::string()> EngineerPassword = {};
  // The dialogs; start-up sets this once they exist (after the main window and its pages).
  const DialogSet* Dialogs = nullptr;
};

}  // namespace zv
