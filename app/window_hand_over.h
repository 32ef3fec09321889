#pragma once
// Runs work of a background thread on the window thread and waits until it has run: the
// synchronous hand-over the terminal thread uses for received bytes and CTS changes, so that
// the window sees them in the order the thread met them.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace zv {

class WindowHandOver : public QObject {
 public:
  // Lives on the window thread (the thread that creates it).
  explicit WindowHandOver(QObject* parent = nullptr);

  // Background thread: runs `job` on the window thread and returns once it has run. After
  // Close() it returns at once without running it. One background thread at a time.
  void Run(const std::function<void()>& job);

  // Window thread, before the background thread is joined: runs a job that is waiting now and
  // makes later Run calls return at once, so that the thread is never left waiting for a
  // window thread that is waiting for it. Jobs must not spin an event loop of their own.
  void Close();
  // Window thread: accepts hand-overs again.
  void Reopen();

 private:
  void RunPending();

  std::mutex lock_;
  std::condition_variable finished_;
  const std::function<void()>* pending_ = nullptr;  // waits in Run until it has run
  bool running_ = false;
  bool closed_ = false;
};

}  // namespace zv
