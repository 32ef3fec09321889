#pragma once
// Serves a SimDevice on a pseudo-terminal, so that the configurator reaches it through its real
// serial port layer. Optionally paces bytes at a baud rate (10 bit times per byte, both ways,
// see WireLane): a request reaches the device when its last byte has arrived, and the answer
// leaves from then on.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sim/sim_device.h"

namespace zv::sim {

class PtyServer {
 public:
  explicit PtyServer(SimDevice& device) : device_(device) {}
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Creates the pseudo-terminal; false with `error` when the system refuses.
  bool Open(std::string& error);
  // The terminal device the configurator opens (e.g. /dev/pts/3).
  const std::string& Path() const { return path_; }

  uint32_t PaceBaud = 0;  // 0: bytes take no wire time
  // With PaceBaud: the device starts an answer on a quiet line this many character times (10 bit
  // times each) after the request's last byte, as a device does that takes a request as whole
  // only once the line has been silent for a while.
  uint32_t TurnaroundChars = 0;

  // Serves until `stop` is set. `idle` runs on this thread (under DeviceLock) once the line has
  // been quiet for 200 ms after some traffic.
  void Serve(const std::atomic<bool>& stop, const std::function<void()>& idle = {});
  // Held while the device is used; take it to change the device while Serve runs elsewhere.
  std::mutex& DeviceLock() { return lock_; }

 private:
  SimDevice& device_;
  std::mutex lock_;
  int master_ = -1, slave_ = -1;
  std::string path_;
};

}  // namespace zv::sim
