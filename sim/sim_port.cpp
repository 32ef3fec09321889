/*
 * Every SerialPort call takes lock_, the mutex DeviceLock hands out, so port calls and outside
 * changes to the device never interleave. Write passes bytes straight to the device. Read takes
 * what the device already holds, then waits out its time-out on the clock and takes again.
 */
#include "sim/sim_port.h"

#include <algorithm>

namespace zv::sim {

PortOpenResult SimPort::Open(const std::string& name, const LineSettings& settings,
                             std::string& why) {
  std::lock_guard<std::mutex> lock(lock_);
  // A failed open leaves the port closed even if it was open before.
  open_ = false;
  if (NextOpenResult != PortOpenResult::Ok) {
    if (NextOpenResult == PortOpenResult::CannotOpen) why = name + ": no such device";
    return NextOpenResult;
  }
  open_ = true;
  OpenedName = name;
  OpenedBaud = settings.BaudRate;
  // Each open puts the time-outs back to their defaults.
  Timeouts = {};
  ++Opens;
  return PortOpenResult::Ok;
}

void SimPort::Purge() {
  std::lock_guard<std::mutex> lock(lock_);
  if (open_) device_.ClearOutput();
}

size_t SimPort::Write(const uint8_t* data, size_t count) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!open_) return 0;
  device_.Receive(data, count);
  return count;
}

size_t SimPort::Read(uint8_t* data, size_t count) {
  std::unique_lock<std::mutex> lock(lock_);
  if (!open_ || count == 0) return 0;
  size_t got = device_.TakeOutput(data, count);
  if (got == count) return got;
  const PortTimeouts& t = Timeouts;
  // This combination means "return at once", so there is no wait.
  if (t.ReadInterval == kTimeoutMax && t.ReadTotalMultiplier == 0 && t.ReadTotalConstant == 0)
    return got;
  // Nothing more arrives by itself: the answer to a request is produced when it is written.
  // Let the time-out pass on the clock, then take what the device has by then.
  uint64_t waitMs = uint64_t(t.ReadTotalMultiplier) * count + t.ReadTotalConstant;
  // Once bytes have come, the interval caps the wait: multiplier 2, constant 100 and count 10 give
  // 120 ms, cut to 50 when ReadInterval is 50.
  if (got > 0 && t.ReadInterval != 0 && t.ReadInterval != kTimeoutMax)
    waitMs = waitMs ? std::min<uint64_t>(waitMs, t.ReadInterval) : t.ReadInterval;
  // At least 1 ms, so the clock moves even with all time-outs zero.
  if (waitMs == 0) waitMs = 1;
  // The sleep runs unlocked so other threads can reach the device; a Close during it is caught
  // after relocking.
  lock.unlock();
  clock_.SleepMs(uint32_t(waitMs));
  lock.lock();
  if (!open_) return got;
  return got + device_.TakeOutput(data + got, count - got);
}

void SimPort::SetTimeouts(const PortTimeouts& timeouts) {
  std::lock_guard<std::mutex> lock(lock_);
  Timeouts = timeouts;
}

bool SimPort::QueryCts(bool& cts) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!open_) return false;
  cts = device_.Cts();
  return true;
}

}  // namespace zv::sim
