#pragma once
// The main window's side of editor/device_run.h: while a device operation runs, the page
// control and every action of the main menu (the menus themselves included, so that no
// shortcut reaches them) are disabled, and a request to close the window waits for the end of
// the run. Each control gets back the state it had before the run.
#include <QPointer>
#include <utility>
#include <vector>

#include "editor/device_run.h"

class QAction;
class QMenuBar;
class QWidget;

namespace zv {

class WindowRunLock final : public DeviceRunLock {
 public:
  WindowRunLock(QWidget& window, QWidget& pages, QMenuBar& menu);

  void BeginDeviceRun(bool lockPages) override;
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
  int depth_ = 0;
  bool pagesWereEnabled_ = true;
  bool pagesLocked_ = false;
  bool closePending_ = false;
  std::vector<std::pair<QPointer<QAction>, bool>> actions_;  // with their state before the run
};

}  // namespace zv
