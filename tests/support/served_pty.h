#pragma once
// A simulated transmitter served on a pseudo-terminal by a thread of its own, paced at a baud
// rate when one is given, for benchmarks: the program ends when the system gives no terminal.
// Serving stops when the object goes.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "sim/pty_server.h"

namespace zv::test {

class ServedPty {
 public:
  explicit ServedPty(sim::SimDevice& device, uint32_t paceBaud = 0, uint32_t turnaroundChars = 0)
      : server_(device) {
    server_.PaceBaud = paceBaud;
    server_.TurnaroundChars = turnaroundChars;
    std::string error;
    if (!server_.Open(error)) {
      std::fprintf(stderr, "no pseudo-terminal: %s\n", error.c_str());
      std::exit(1);
    }
    serving_ = std::thread([this] { server_.Serve(stop_); });
  }
  ~ServedPty() {
    stop_ = true;
    serving_.join();
  }
  ServedPty(const ServedPty&) = delete;
  ServedPty& operator=(const ServedPty&) = delete;

  const std::string& Path() const { return server_.Path(); }
  std::mutex& DeviceLock() { return server_.DeviceLock(); }

 private:
  sim::PtyServer server_;
  std::atomic<bool> stop_{false};
  std::thread serving_;
};

}  // namespace zv::test
