#include "app/window_hand_over.h"

#include <QMetaObject>

namespace zv {

WindowHandOver::WindowHandOver(QObject* parent) : QObject(parent) {}

void WindowHandOver::Run(const std::function<void()>& job) {
  std::unique_lock<std::mutex> lock(lock_);
  if (closed_) return;
  pending_ = &job;
  // A queued call reaches the window thread in the order of posting; the wait makes it
  // synchronous.
  QMetaObject::invokeMethod(this, [this] { RunPending(); }, Qt::QueuedConnection);
  finished_.wait(lock, [this] { return pending_ == nullptr; });
}

void WindowHandOver::RunPending() {
  std::unique_lock<std::mutex> lock(lock_);
  // Already run by Close(), or under way further up this thread's stack.
  if (pending_ == nullptr || running_) return;
  running_ = true;
  const std::function<void()>* job = pending_;
  lock.unlock();
  (*job)();
  lock.lock();
  running_ = false;
  pending_ = nullptr;
  finished_.notify_all();
}

void WindowHandOver::Close() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    closed_ = true;
  }
  RunPending();
}

void WindowHandOver::Reopen() {
  std::lock_guard<std::mutex> lock(lock_);
  closed_ = false;
}

}  // namespace zv
