#pragma once
// The main window's side of editor/device_run.h: while a device operation runs, the page
// control and every action of the main menu (the menus themselves included, so that no
// shortcut reaches them) are disabled, and a request to close the window waits for the end of
// the run. Each control gets back the state it had before the run. A run may show its progress
// on a bar of its own page instead of the programming page's bar.
#include <QPointer>
#include <utility>
#include <vector>

#include "editor/device_run.h"

class QAction;
class QMenuBar;
class QProgressBar;
class QWidget;

namespace zv {

class QtFeedback;

class WindowRunLock final : public DeviceRunLock {
 public:
  WindowRunLock(QWidget& window, QWidget& pages, QMenuBar& menu, QtFeedback& feedback);

  void BeginDeviceRun(bool lockPages, QProgressBar* progress) override;
  void EndDeviceRun() override;
  bool DeviceRunning() const override { return depth_ > 0; }

  // For the window's close handler: true while a run is under way, and the window is then
  // closed once the run has ended (closing it in the middle would leave the run without a
  // window and the program without a way to end).
  bool DeferClose();

 private:
  QWidget& window_;
  QWidget& pages_;
  QMenuBar& menu_;
  QtFeedback& feedback_;
  QPointer<QProgressBar> windowBar_;  // the feedback's bar before a run took it over
  bool progressRouted_ = false;
  int depth_ = 0;
  bool pagesWereEnabled_ = true;
  bool pagesLocked_ = false;
  bool closePending_ = false;
  std::vector<std::pair<QPointer<QAction>, bool>> actions_;  // with their state before the run
};

}  // namespace zv
