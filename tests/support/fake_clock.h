#pragma once
// A clock whose time moves only when someone sleeps on it: long waits cost no real time.
#include <atomic>

#include "link/clock.h"

namespace zv::test {

class FakeClock : public Clock {
 public:
  uint64_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override {
    now_ += ms;
    Slept += ms;
  }
  void Advance(uint64_t ms) { now_ += ms; }
  std::atomic<uint64_t> Slept{0};

 private:
  std::atomic<uint64_t> now_{1'000'000};
};

}  // namespace zv::test
