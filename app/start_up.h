#pragma once
// Start of the program: the integrity check of the defaults file, then the windows in their
// order, the main window first.
#include <memory>

#include "app/app_paths.h"
#include "link/clock.h"

namespace zv {

class QtFeedback;
class SerialPort;
class TForm1;

struct AppWindows {
  std::unique_ptr<TForm1> Form1;  // owns the dialogs as its children; Form1->Dialogs() lists them

  ~AppWindows();
};

// Empty when the defaults file is missing or altered; the message has then been shown and no
// window exists. `port` replaces the system's serial ports and `clock` the machine's clock for
// the device waits (tests); both must outlive the windows.
std::unique_ptr<AppWindows> StartUp(const AppPaths& paths, QtFeedback& feedback,
                                    SerialPort* port = nullptr, Clock& clock = SystemClock());

}  // namespace zv
