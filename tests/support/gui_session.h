#pragma once
// One run of the window program for a GUI test: the program's folder, its feedback with every
// message recorded instead of shown, and the windows once started.
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/qt_feedback.h"
#include "app/start_up.h"
#include "support/gui_app_folder.h"
#include "support/recording_feedback.h"

namespace zv::test {

class GuiSession {
 public:
  GuiSession() { Feedback.SetSink(&Recorder); }
  ~GuiSession() {
    Windows.reset();
    Feedback.SetSink(nullptr);
  }
  GuiSession(const GuiSession&) = delete;
  GuiSession& operator=(const GuiSession&) = delete;

  // `port` stands in for the system's serial ports (nullptr: the real ones) and `clock` for the
  // machine's clock; both must outlive the windows. False when the program refused to start.
  bool Start(SerialPort* port = nullptr, Clock& clock = SystemClock()) {
    Windows = StartUp(Folder.Paths(), Feedback, port, clock);
    return Windows != nullptr;
  }
  // Starts and shows the main window as a user sees it.
  bool StartShown(SerialPort* port = nullptr) {
    if (!Start(port)) return false;
    Form().show();
    return QTest::qWaitForWindowExposed(&Form());
  }
  TForm1& Form() { return *Windows->Form1; }

  AppFolder Folder;
  RecordingFeedback Recorder;
  QtFeedback Feedback;
  std::unique_ptr<AppWindows> Windows;
};

}  // namespace zv::test
