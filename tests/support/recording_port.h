#pragma once
// A SerialPort in front of another one that watches how the terminal thread meets the port's
// end: which calls were under way when Close came, and which came after it; it also counts
// the bytes read and keeps the bytes written. Reads can be held
// until Close (so the thread sits inside a read at the moment the port is closed) and writes
// can be refused (a port that takes nothing keeps every typed character pending).
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "link/serial_port.h"

namespace zv::test {

class RecordingPort final : public SerialPort {
 public:
  explicit RecordingPort(SerialPort& inner) : inner_(inner) {}

  PortOpenResult Open(const std::string& name, const LineSettings& settings,
                      std::string& why) override {
    std::lock_guard<std::mutex> lock(lock_);
    const PortOpenResult result = inner_.Open(name, settings, why);
    if (result == PortOpenResult::Ok) closed_ = false;
    return result;
  }

  void Close() override {
    std::lock_guard<std::mutex> lock(lock_);
    ++closes_;
    if (callsUnderWay_ > callsUnderWayAtClose_) callsUnderWayAtClose_ = callsUnderWay_;
    closed_ = true;
    changed_.notify_all();
    inner_.Close();
  }

  bool IsOpen() const override { return inner_.IsOpen(); }
  void Purge() override { inner_.Purge(); }
  void SetTimeouts(const PortTimeouts& timeouts) override { inner_.SetTimeouts(timeouts); }

  size_t Read(uint8_t* data, size_t count) override {
    Call call(*this);
    {
      std::unique_lock<std::mutex> lock(lock_);
      if (holdReads_) {
        ++heldReads_;
        changed_.notify_all();
        // Long enough for a Close that does not wait for the thread to come in the meantime.
        changed_.wait_for(lock, std::chrono::milliseconds(150), [this] { return closed_; });
      }
    }
    const size_t got = inner_.Read(data, count);
    std::lock_guard<std::mutex> lock(lock_);
    bytesRead_ += got;
    emptyReadsSinceBytes_ = got ? 0 : emptyReadsSinceBytes_ + 1;
    changed_.notify_all();
    return got;
  }

  size_t Write(const uint8_t* data, size_t count) override {
    Call call(*this);
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (refuseWrites_) return 0;
    }
    const size_t written = inner_.Write(data, count);
    std::lock_guard<std::mutex> lock(lock_);
    this->written_.append(reinterpret_cast<const char*>(data), written);
    return written;
  }

  bool QueryCts(bool& cts) override {
    Call call(*this);
    return inner_.QueryCts(cts);
  }

  // From now on every read waits (up to 150 ms) for Close before it reads.
  void HoldReads() {
    std::lock_guard<std::mutex> lock(lock_);
    holdReads_ = true;
  }
  // True once a held read has begun, within `ms`.
  bool WaitForHeldRead(int ms = 5000) {
    std::unique_lock<std::mutex> lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return heldReads_ > 0; });
  }
  // True once `count` bytes have been read in all and a read after them found nothing more
  // (the terminal thread then hands them over), within `ms`.
  bool WaitForBytesRead(size_t count, int ms = 5000) {
    std::unique_lock<std::mutex> lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
      return bytesRead_ >= count && emptyReadsSinceBytes_ > 0;
    });
  }
  void RefuseWrites(bool refuse) {
    std::lock_guard<std::mutex> lock(lock_);
    refuseWrites_ = refuse;
  }

  std::string Written() const {
    std::lock_guard<std::mutex> lock(lock_);
    return written_;
  }
  int Closes() const {
    std::lock_guard<std::mutex> lock(lock_);
    return closes_;
  }
  // The most reads, writes and CTS queries that were under way at one Close.
  int CallsUnderWayAtClose() const {
    std::lock_guard<std::mutex> lock(lock_);
    return callsUnderWayAtClose_;
  }
  // Reads, writes and CTS queries begun on a closed port.
  int CallsAfterClose() const {
    std::lock_guard<std::mutex> lock(lock_);
    return callsAfterClose_;
  }

 private:
  // Counts one read, write or CTS query while it runs.
  class Call {
   public:
    explicit Call(RecordingPort& port) : port_(port) {
      std::lock_guard<std::mutex> lock(port_.lock_);
      ++port_.callsUnderWay_;
      if (port_.closed_) ++port_.callsAfterClose_;
    }
    ~Call() {
      std::lock_guard<std::mutex> lock(port_.lock_);
      --port_.callsUnderWay_;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    RecordingPort& port_;
  };

  SerialPort& inner_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool closed_ = true;
  bool holdReads_ = false, refuseWrites_ = false;
  int heldReads_ = 0, closes_ = 0, emptyReadsSinceBytes_ = 0;
  size_t bytesRead_ = 0;
  int callsUnderWay_ = 0, callsUnderWayAtClose_ = 0, callsAfterClose_ = 0;
  std::string written_;
};

}  // namespace zv::test
