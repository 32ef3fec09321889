#include "sim/wire_lane.h"

namespace zv::sim {

WireLane::Time WireLane::ArrivalOf(uint64_t byte) const {
  if (baud_ == 0) return burstStart_;
  // Ten bits per byte: 10^10 ns per byte per baud, rounded up to the nanosecond in which the
  // byte is complete (TakeArrived counts it from then on).
  return burstStart_ + std::chrono::nanoseconds((byte * 10'000'000'000ULL + baud_ - 1) / baud_);
}

void WireLane::Queue(size_t count, Time now) {
  if (count == 0) return;
  // An idle line starts a new burst now; otherwise the bytes wait for those before them.
  if (!Pending() && LastArrival() <= now) {
    burstStart_ = now;
    queued_ = taken_ = 0;
  }
  queued_ += count;
}

size_t WireLane::TakeArrived(Time now) {
  uint64_t arrived = taken_;
  if (baud_ == 0) {
    arrived = queued_;
  } else if (Pending()) {
    // The count of bytes whose stop bit has ended by now.
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - burstStart_);
    const uint64_t done = elapsed.count() <= 0 ? 0 : uint64_t(elapsed.count()) * baud_ / 10'000'000'000ULL;
    arrived = done < queued_ ? done : queued_;
    if (arrived < taken_) arrived = taken_;
  }
  const size_t count = size_t(arrived - taken_);
  taken_ = arrived;
  return count;
}

}  // namespace zv::sim
