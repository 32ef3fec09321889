#pragma once
// A device operation (programming, reading, restart, touch-memory keys, voice messages,
// firmware) runs on the window thread and keeps the window alive by processing events while it
// waits for the line. Whatever the user could do meanwhile must not change the configuration
// being written or read, nor the port: the window locks its pages and its menus for the run and
// holds back a request to close it until the run has ended.
//
// Every device operation started from a page or dialog takes the lock for its whole run through
// the editor context:
//
//   DeviceRunGuard run(context_.DeviceRuns);
//   SomeDeviceCommand(*context_.Port, ...);
//
// Runs may nest (a dialog's operation started while another holds the lock); the window is
// unlocked when the outermost run ends.
class QProgressBar;

namespace zv {

class DeviceRunLock {
 public:
  virtual ~DeviceRunLock() = default;
  // `lockPages` false leaves the pages usable (the menus are still locked): for a run that its
  // page guards itself and that a control of that page must be able to stop.
  // `progress`: a bar of the page or dialog that started the run, which shows the run's
  // progress until the run ends (nullptr: the window's own bar on the programming page).
  virtual void BeginDeviceRun(bool lockPages = true, QProgressBar* progress = nullptr) = 0;
  virtual void EndDeviceRun() = 0;
  virtual bool DeviceRunning() const = 0;
};

// Holds the lock for its lifetime; a null lock (no window, tests of a page alone) does nothing.
class DeviceRunGuard {
 public:
  enum Pages { LockPages, KeepPages };
  explicit DeviceRunGuard(DeviceRunLock* lock, Pages pages = LockPages,
                          QProgressBar* progress = nullptr)
      : lock_(lock) {
    if (lock_) lock_->BeginDeviceRun(pages == LockPages, progress);
  }
  ~DeviceRunGuard() {
    if (lock_) lock_->EndDeviceRun();
  }
  DeviceRunGuard(const DeviceRunGuard&) = delete;
  DeviceRunGuard& operator=(const DeviceRunGuard&) = delete;

 private:
  DeviceRunLock* lock_;
};

}  // namespace zv
