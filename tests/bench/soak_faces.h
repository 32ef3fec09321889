#pragma once
// The three faces a soak run goes through, each against the simulated transmitter on a faulty
// in-process line with a fake clock: the window's programming page (its buttons pressed, its
// message boxes recorded), the command line (run in-process through its command entry) and
// the loader's firmware run in local mode. Each face reports what the user was told and what
// the device or the result holds afterwards; soak_bench.cpp judges it against a clean run.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "cli/command_line.h"
#include "cli/device_line.h"
#include "link/device_commands.h"
#include "loader/firmware_run.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "sim/faulty_line.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "soak_plan.h"
#include "support/fake_clock.h"
#include "support/gui_session.h"
#include "support/gui_user.h"
#include "support/recording_feedback.h"
#include "support/recording_loader_view.h"
#include "support/temp_dir.h"

namespace zv::soak {

inline constexpr const char* kPassword = "135790";

// What one run left behind.
struct RunResult {
  bool Success = false;  // the operation's success message, or exit code 0
  bool Error = false;    // a message box with the error icon, or an exit code other than 0
  std::string Message;   // the first error (or the last message)
  std::vector<uint8_t> Memory;  // the device's memory (configuration or program) afterwards
  std::string ReadBack;  // a reading's configuration as a settings file
  bool ReadBackKept = true;  // a failed reading left the configuration (or no file) as it was
  bool WindowUsable = true;  // pages, menus and buttons enabled again after the run
};

inline void TakeMessages(const test::RecordingFeedback& recorder, RunResult& result) {
  for (const test::RecordedMessage& m : recorder.Messages) {
    if (m.Icon == MessageIcon::Error) {
      if (!result.Error) result.Message = m.Caption + ": " + m.Text;
      result.Error = true;
    } else if (m.Caption.empty() && m.Icon == MessageIcon::None) {
      result.Success = true;
    }
    if (!result.Error) result.Message = m.Text;
  }
}

inline std::string Encoded(const Configuration& c) {
  std::string bytes, error;
  if (!EncodeSettingsFile(c, bytes, error)) return "cannot encode: " + error;
  return bytes;
}

// The device's configuration read over a clean line, as a settings file; empty when reading
// fails (the device does not report success).
inline std::string CleanRead(const std::vector<uint8_t>& memory, const DefaultsFile& defaults) {
  test::FakeClock clock;
  sim::SimDevice device(clock, sim::WithPassword(kPassword));
  device.Memory() = memory;
  sim::SimPort line(device, clock);
  test::RecordingFeedback quiet;
  ComPort port(line, quiet, clock);
  Configuration c;
  SetDefaults(c, defaults);
  if (ReadDeviceCommand(port, kPassword, c, defaults) != 0) return {};
  c.ConfigStamp.clear();
  return Encoded(c);
}

// The window program with its main window shown on the programming page.
class WindowFace {
 public:
  WindowFace() : device_(clock_, sim::WithPassword(kPassword)), line_(device_, clock_) {
    session_.Feedback.SetSink(&recorder_);
  }

  // Starts the program and reads `memory` into it through "Считать" over a clean line, so
  // that the window holds what programming will write.
  bool Start(const std::vector<uint8_t>& memory) {
    if (!session_.Start(&line_, clock_)) return false;
    form_ = &session_.Form();
    form_->show();
    for (QAction* menu : form_->menuBar()->actions()) menusEnabled_.push_back(menu->isEnabled());
    test::Find<QTabWidget>(form_, "PageControl1")->setCurrentWidget(test::Find<QWidget>(form_, "TabSheet7"));
    test::Type(test::Find<QLineEdit>(form_, "Edit10"), QString::fromLatin1(kPassword));
    RunPlan clean;
    clean.Operation = Op::WindowRead;
    const RunResult read = Run(clean, memory);
    return read.Success && !read.Error;
  }

  // The programming page's device operations through its buttons.
  RunResult Run(const RunPlan& plan, const std::vector<uint8_t>& memory) {
    const char* button = plan.Operation == Op::WindowProgram ? "Button1"
                         : plan.Operation == Op::WindowRead  ? "Button3"
                                                             : "Button9";
    device_.Memory() = memory;
    clock_.Advance(1000);  // the user's pause between two operations
    line_.SetPlan(plan.Line);
    test::Find<QComboBox>(form_, "ComboBox24")->setCurrentIndex(plan.BaudIndex);
    recorder_.Messages.clear();
    const std::string before = Encoded(form_->Config());
    test::Find<QPushButton>(form_, button)->click();

    RunResult result;
    TakeMessages(recorder_, result);
    result.Memory = device_.Memory();
    if (plan.Operation == Op::WindowRead) {
      result.ReadBack = Encoded(form_->Config());
      if (!result.Success) result.ReadBackKept = result.ReadBack == before;
    }
    result.WindowUsable = Usable();
    return result;
  }

 private:
  bool Usable() const {
    if (!test::Find<QTabWidget>(form_, "PageControl1")->isEnabled()) return false;
    for (const char* name : {"Button1", "Button3", "Button9"})
      if (!test::Find<QPushButton>(form_, name)->isEnabled()) return false;
    std::vector<bool> menus;
    for (QAction* menu : form_->menuBar()->actions()) menus.push_back(menu->isEnabled());
    return menus == menusEnabled_;
  }

  test::FakeClock clock_;
  sim::SimDevice device_;
  sim::FaultyLine line_;
  test::RecordingFeedback recorder_;
  test::GuiSession session_;  // last: the windows go before the line they use
  TForm1* form_ = nullptr;
  std::vector<bool> menusEnabled_;  // as the program started
};

// zuzavizar-cli's program and read, in-process through its command entry.
class CliFace {
 public:
  CliFace(const std::string& defaultsPath, const std::string& settingsPath)
      : defaultsPath_(defaultsPath), settingsPath_(settingsPath), readPath_(dir_.File("read.dat")) {}

  RunResult Run(const RunPlan& plan, const std::vector<uint8_t>& memory) {
    test::FakeClock clock;
    sim::SimDevice device(clock, sim::WithPassword(kPassword));
    device.Memory() = memory;
    sim::FaultyLine line(device, clock);
    line.SetPlan(plan.Line);
    cli::UseDeviceLine(&line, &clock);
    std::remove(readPath_.c_str());

    std::vector<std::string> args = {"zuzavizar-cli"};
    if (plan.Operation == Op::CliProgram)
      args.insert(args.end(), {"program", settingsPath_});
    else
      args.insert(args.end(), {"read", "-o", readPath_});
    args.insert(args.end(), {"--port", "COM1", "--password", kPassword, "--baud",
                             Bauds()[size_t(plan.BaudIndex)], "--defaults", defaultsPath_});
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    std::ostringstream messages;
    std::streambuf* err = std::cerr.rdbuf(messages.rdbuf());
    const int code = cli::RunCommandLine(int(argv.size()), argv.data());
    std::cerr.rdbuf(err);
    cli::UseDeviceLine(nullptr, nullptr);

    RunResult result;
    result.Success = code == 0;
    result.Error = code != 0;
    result.Message = messages.str();
    while (!result.Message.empty() && result.Message.back() == '\n') result.Message.pop_back();
    result.Memory = device.Memory();
    if (plan.Operation == Op::CliRead) {
      result.ReadBack = test::TempDir::Read(readPath_);
      if (!result.Success) result.ReadBackKept = result.ReadBack.empty();
    }
    return result;
  }

 private:
  test::TempDir dir_;
  std::string defaultsPath_, settingsPath_, readPath_;
};

// The loader's firmware run in local mode, with the boot loader's faults.
class FirmwareFace {
 public:
  explicit FirmwareFace(const std::string& firmwarePath) : path_(firmwarePath) {}

  // Runs on `device`, which keeps its program memory for a following run.
  RunResult Run(const RunPlan& plan, test::FakeClock& clock, sim::SimDevice& device) {
    sim::FaultyLine line(device, clock);
    line.SetPlan(plan.Line);
    device.Boot().Faults = plan.Boot;
    test::RecordingFeedback recorder;
    test::RecordingLoaderView view;
    ComPort port(line, recorder, clock);
    port.LoaderFastBaud = true;
    FirmwareRun run(port, view);
    FirmwareRunSettings settings;
    settings.Path = path_;
    const FirmwareRunResult outcome = run.Run(settings);
    device.Boot().Faults = {};
    clock.Advance(1000);

    RunResult result;
    for (const test::RecordedMessage& m : recorder.Messages) {
      if (m.Icon == MessageIcon::Error || m.Icon == MessageIcon::Warning) {
        if (!result.Error) result.Message = m.Caption + ": " + m.Text;
        result.Error = true;
      }
    }
    result.Success = outcome == FirmwareRunResult::Programmed && recorder.LastText() == kProgrammed;
    if (!result.Error) result.Message = recorder.LastText();
    result.Memory = device.Boot().Program();
    return result;
  }

 private:
  std::string path_;
};

}  // namespace zv::soak
