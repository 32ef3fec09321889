// The simulator's paced line: bytes arrive exactly 10 bit times apart, a burst starts when the
// line is idle, and bytes queued while it is busy wait for those before them.
#include "sim/wire_lane.h"

#include <gtest/gtest.h>

namespace zv::sim {
namespace {

using std::chrono::nanoseconds;

TEST(WireLane, BytesArriveAtTheirExactWireTime) {
  struct Case {
    uint32_t baud;
    uint64_t bytes;
    int64_t lastArrivalNs;  // 10^10 * bytes / baud, rounded up
  } cases[] = {
      {115200, 1, 86'806},          // 86.805 µs: no whole-microsecond rounding
      {115200, 1000, 86'805'556},   // a rounded-down 86 µs a byte would be 0.8 ms early
      {9600, 207, 215'625'000},
      {2400, 59, 245'833'334},
  };
  for (const Case& k : cases) {
    WireLane lane(k.baud);
    const WireLane::Time start{nanoseconds(1'000'000'000)};
    lane.Queue(size_t(k.bytes), start);
    EXPECT_EQ((lane.LastArrival() - start).count(), k.lastArrivalNs) << k.baud;
    EXPECT_EQ(lane.TakeArrived(start + nanoseconds(k.lastArrivalNs - 1)), k.bytes - 1) << k.baud;
    EXPECT_TRUE(lane.Pending());
    EXPECT_EQ(lane.TakeArrived(start + nanoseconds(k.lastArrivalNs)), 1u) << k.baud;
    EXPECT_FALSE(lane.Pending());
  }
}

TEST(WireLane, BytesQueuedOnABusyLineWaitAndAnIdleLineStartsAfresh) {
  WireLane lane(10'000);  // 1 ms a byte
  const WireLane::Time t0{nanoseconds(5'000'000'000)};
  auto ms = [](int n) { return std::chrono::milliseconds(n); };
  lane.Queue(4, t0);
  EXPECT_EQ(lane.TakeArrived(t0 + ms(2)), 2u);
  lane.Queue(2, t0 + ms(2));  // behind the two still on the line
  EXPECT_EQ(lane.NextArrival(), t0 + ms(3));
  EXPECT_EQ(lane.LastArrival(), t0 + ms(6));
  EXPECT_EQ(lane.TakeArrived(t0 + ms(100)), 4u);
  // Idle since t0 + 6 ms: the next byte starts when it is queued.
  lane.Queue(1, t0 + ms(50));
  EXPECT_EQ(lane.LastArrival(), t0 + ms(51));
  EXPECT_EQ(lane.TakeArrived(t0 + ms(50)), 0u);
  EXPECT_EQ(lane.TakeArrived(t0 + ms(51)), 1u);
}

TEST(WireLane, WithoutARateEverythingArrivesAtOnce) {
  WireLane lane;
  const WireLane::Time t0{nanoseconds(7)};
  lane.Queue(500, t0);
  EXPECT_EQ(lane.TakeArrived(t0), 500u);
  EXPECT_FALSE(lane.Pending());
}

}  // namespace
}  // namespace zv::sim
