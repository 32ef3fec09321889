#pragma once
// TComTransmit: the terminal thread. While terminal mode holds the port it polls the port every
// 5 ms, hands received bytes and CTS changes to the window, and sends what the terminal typed.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "link/clock.h"
#include "link/serial_port.h"

namespace zv {

class ComTransmit {
 public:
  // Both are called on the terminal thread, which waits until they return; the window program
  // hands the bytes to its own thread there. A window thread that stops the terminal while such
  // a hand-over is pending must not block on it (e.g. hand over with a queued copy).
  using ReceivedFn = std::function<void(const uint8_t* bytes, size_t count)>;
  using CtsFn = std::function<void(bool cts)>;

  static constexpr size_t kBufferSize = 1000;
  static constexpr uint32_t kPollMs = 5;

  // Starts the thread at once; the port must be open with the terminal time-outs.
  ComTransmit(SerialPort& port, Clock& clock, ReceivedFn received, CtsFn ctsChanged);
  ~ComTransmit();  // Stop()
  ComTransmit(const ComTransmit&) = delete;
  ComTransmit& operator=(const ComTransmit&) = delete;

  // Appends one typed character to TerminalTxBuffer; false (dropped) when 1000 are pending.
  bool Append(uint8_t ch);
  // Appends `count` bytes as one unit: all of them or, when they do not fit, none. The thread
  // sends pending bytes in order, so the unit never has typed keys inside it.
  bool Append(const uint8_t* bytes, size_t count);
  size_t Pending() const;
  // Asks the thread to terminate and waits until it has left its loop. Idempotent.
  void Stop();

 private:
  void Execute();
  void SendPending();

  SerialPort& port_;
  Clock& clock_;
  ReceivedFn received_;
  CtsFn ctsChanged_;
  mutable std::mutex txLock_;
  uint8_t txBuffer_[kBufferSize] = {};
  size_t txCount_ = 0;
  bool ctsState_ = false;
  std::atomic<bool> terminate_{false};
  std::thread thread_;
};

// The memo text of received bytes: every LF is dropped, every CR becomes CR LF.
std::string TerminalDisplayText(const uint8_t* bytes, size_t count);

}  // namespace zv
