#pragma once
// One direction of a serial line at a baud rate: bytes follow each other without gaps, each
// taking 10 bit times (start, 8 data, stop), and a byte counts as arrived when its stop bit
// has ended. Arrival times are exact: byte k of a burst arrives k * 10 / baud seconds after the
// burst began, computed in nanoseconds from the burst's start so that no rounding adds up.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zv::sim {

class WireLane {
 public:
  using Time = std::chrono::steady_clock::time_point;

  explicit WireLane(uint32_t baud = 0) : baud_(baud) {}

  // `count` bytes enter the line at `now`; they start once the bytes before them have passed.
  void Queue(size_t count, Time now);
  // How many of the queued bytes have arrived by `now` and are not yet taken; takes them.
  size_t TakeArrived(Time now);
  bool Pending() const { return taken_ < queued_; }
  // When the next byte arrives, and when the last queued one does (only while Pending).
  Time NextArrival() const { return ArrivalOf(taken_ + 1); }
  Time LastArrival() const { return ArrivalOf(queued_); }

 private:
  Time ArrivalOf(uint64_t byte) const;  // 1-based position in the burst

  uint32_t baud_;  // 0: bytes take no time
  Time burstStart_{};
  uint64_t queued_ = 0, taken_ = 0;
};

}  // namespace zv::sim
