#pragma once
// The serial line as a firmware run uses it: non-blocking reads polled every millisecond, the
// boot loader's answers assembled from them, and the modem's text lines kept for the AT dialog.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/serial_port.h"
#include "loader/boot_protocol.h"

namespace zv {

class LoaderLine {
 public:
  // `idle` runs on every poll (the window processes its events there).
  LoaderLine(SerialPort& port, Clock& clock, std::function<void()> idle)
      : port_(port), clock_(clock), idle_(std::move(idle)) {}

  void Send(const std::vector<uint8_t>& bytes);
  void SendText(const std::string& text);

  // Takes whatever has arrived, 64 bytes at a time until nothing more comes.
  void Poll();
  // Lets `ms` pass while the window stays alive; what arrives meanwhile is kept.
  void Pause(uint32_t ms);
  // One poll period: lets the window breathe, then sleeps 1 ms.
  void Idle();
  // Lets the window process its events (a fast line may never make a run wait).
  void Breathe() {
    if (idle_) idle_();
  }
  // Waits up to `timeoutMs`, handing every good answer to `answers`, which returns true for
  // the one awaited. Ends early when `stop` turns true or the carrier is lost. True when the
  // awaited answer came.
  bool WaitAnswer(uint32_t timeoutMs, const std::function<bool(const BootAnswer&)>& answers,
                  const std::atomic<bool>& stop);
  // Drops received lines and answers, and the port's queues.
  void Drain();

  BootAnswerAssembler& Answers() { return assembler_; }
  // Complete text lines received since the last Drain or TakeLines.
  std::deque<std::string>& Lines() { return lines_; }
  Clock& Time() { return clock_; }

 private:
  SerialPort& port_;
  Clock& clock_;
  std::function<void()> idle_;
  BootAnswerAssembler assembler_;
  std::vector<BootAnswer> answers_;
  std::deque<std::string> lines_;
  std::string partial_;
};

}  // namespace zv
