#pragma once
// Waits and time-outs go through this pair, so that tests of long waits need not take real time.
#include <cstdint>

namespace zv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowMs() = 0;  // monotonic milliseconds
  virtual void SleepMs(uint32_t ms) = 0;
};

// The steady clock of the machine.
Clock& SystemClock();

}  // namespace zv
