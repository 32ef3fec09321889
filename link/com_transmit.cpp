/*
 * The terminal thread: the constructor starts Execute, which every kPollMs hands received bytes
 * over, writes what Append queued and reports CTS changes. Callers share only the transmit buffer
 * with the thread, always under txLock_, while the port is written with the lock free.
 */
#include "link/com_transmit.h"

#include <cstring>

namespace zv {

// thread_ is declared last, so every member Execute uses is initialized before the thread starts.
ComTransmit::ComTransmit(SerialPort& port, Clock& clock, ReceivedFn received, CtsFn ctsChanged)
    : port_(port),
      clock_(clock),
      received_(std::move(received)),
      ctsChanged_(std::move(ctsChanged)),
      thread_([this] { Execute(); }) {}

ComTransmit::~ComTransmit() { Stop(); }

void ComTransmit::Stop() {
  terminate_ = true;
  if (thread_.joinable()) thread_.join();
}

bool ComTransmit::Append(uint8_t ch) { return Append(&ch, 1); }

bool ComTransmit::Append(const uint8_t* bytes, size_t count) {
  std::lock_guard<std::mutex> lock(txLock_);
  // Checked as a subtraction so a huge count cannot overflow, since txCount_ never passes
  // kBufferSize. With 998 pending, 2 bytes fit and 3 are refused whole.
  if (count > kBufferSize - txCount_) return false;
  std::memcpy(txBuffer_ + txCount_, bytes, count);
  txCount_ += count;
  return true;
}

size_t ComTransmit::Pending() const {
  std::lock_guard<std::mutex> lock(txLock_);
  return txCount_;
}

void ComTransmit::Execute() {
  uint8_t received[kBufferSize];
  while (!terminate_) {
    clock_.SleepMs(kPollMs);

    // A failed read counts as no data.
    size_t held = 0;
    while (held < kBufferSize && port_.Read(received + held, 1) == 1) ++held;
    // At most 1000 bytes per hand-over; the rest of a longer burst waits for the next poll.
    if (held > 0 && received_) received_(received, held);

    SendPending();

    // A failed status query changes nothing (pseudo-terminals have no modem lines).
    bool cts = false;
    if (port_.QueryCts(cts) && cts != ctsState_) {
      ctsState_ = cts;
      if (ctsChanged_) ctsChanged_(cts);
    }
  }
}

void ComTransmit::SendPending() {
  // Typing only appends, so the front that is being written stays put while the lock is free.
  for (;;) {
    uint8_t pending[kBufferSize];
    size_t count = 0;
    {
      std::lock_guard<std::mutex> lock(txLock_);
      count = txCount_;
      std::memcpy(pending, txBuffer_, count);
    }
    if (count == 0) return;
    const size_t written = port_.Write(pending, count);
    // Nothing written ends this pass; the bytes stay queued for the next poll.
    if (written == 0) return;
    std::lock_guard<std::mutex> lock(txLock_);
    // Only the written front is dropped: with 10 copied, 4 written and 3 typed meanwhile, 13
    // pending become 9.
    std::memmove(txBuffer_, txBuffer_ + written, txCount_ - written);
    txCount_ -= written;
  }
}

std::string TerminalDisplayText(const uint8_t* bytes, size_t count) {
  std::string text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == 0x0A) continue;
    if (bytes[i] == 0x0D)
      text += "\r\n";
    else
      text += char(bytes[i]);
  }
  return text;
}

}  // namespace zv
