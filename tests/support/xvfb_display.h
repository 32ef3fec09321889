#pragma once
// A private X display for the tests that need a real window system: drags (QDrag runs its own
// loop on the pointer events of the display) and what the X server really shows. Xvfb is
// started on a display number it picks itself, and the Qt platform is switched to xcb before
// the application object exists. No window manager is needed.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zv::test {

// The exit code that tells ctest a test was skipped (SKIP_RETURN_CODE).
inline constexpr int kSkippedExitCode = 77;

// Xvfb's path from PATH; empty when it is not installed.
inline std::string XvfbProgram() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/Xvfb";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

class XvfbDisplay {
 public:
  // Starts the server and points DISPLAY at it; false (with the reason on stderr) when it did
  // not come up within five seconds.
  bool Start() {
    const std::string program = XvfbProgram();
    if (program.empty()) return false;
    const std::string numberFile = folder_.File("display");
    // -displayfd writes the chosen display number once the server accepts connections.
    server_ = std::make_unique<BackgroundProcess>(
        "/bin/sh", std::vector<std::string>{"-c",
                                            "exec \"$0\" -displayfd 1 -screen 0 1280x900x24 "
                                            "-nolisten tcp >\"$1\" 2>/dev/null",
                                            program, numberFile});
    if (!server_->Started()) return false;
    for (int i = 0; i < 100; ++i) {
      std::ifstream in(numberFile);
      std::string number;
      if (std::getline(in, number) && !number.empty() && in) {
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "Xvfb did not start\n");
    return false;
  }
  const std::string& Display() const { return display_; }

 private:
  TempDir folder_;
  std::unique_ptr<BackgroundProcess> server_;
  std::string display_;
};

// The whole run of a Qt Test class on its own X display, or a skip when Xvfb is missing.
template <class TestClass>
int RunOnXvfb(int argc, char** argv) {
  if (XvfbProgram().empty()) {
    std::printf("SKIP: Xvfb is not installed (package xvfb); this test needs a real X display\n");
    return kSkippedExitCode;
  }
  XvfbDisplay display;
  if (!display.Start()) return 1;
  int code = 0;
  {
    QApplication app(argc, argv);
    TestClass test;
    code = QTest::qExec(&test, argc, argv);
  }
  return code;
}

}  // namespace zv::test
