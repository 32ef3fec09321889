// The simulated faulty line: wire time on the clock at the opened speed, the time-out rules of
// the port seam against arrival times, answers in flight surviving a purge, the faults of a
// plan; and the device link against it: an answer that comes late for its try is not taken
// by the next request.
#include <gtest/gtest.h>

#include "link/device_protocol.h"
#include "sim/faulty_line.h"
#include "sim/sim_device.h"
#include "support/fake_clock.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

using sim::LineFault;

class FaultyLineTest : public testing::Test {
 protected:
  void Open(uint32_t baud, const sim::LinePlan& plan = {}) {
    std::string why;
    line.SetPlan(plan);
    ASSERT_EQ(line.Open("COM1", {baud}, why), PortOpenResult::Ok);
    line.SetTimeouts({100, 1, 100, 1, 1});
  }
  DeviceLink Link() { return {line, feedback, clock}; }
  // ReadEEPROM of 10 bytes, as the device link sends it, without waiting for the answer.
  void SendRead(uint16_t address) {
    const uint8_t request[3] = {uint8_t(address >> 8), uint8_t(address), 10};
    const auto frame = BuildFrame(kCmdReadEeprom, request, sizeof request);
    line.Write(frame.data(), frame.size());
  }

  test::FakeClock clock;
  test::RecordingFeedback feedback;
  sim::SimDevice device{clock};
  sim::FaultyLine line{device, clock};
  Answer answer;
};

TEST_F(FaultyLineTest, BytesTakeTheirWireTimeAtTheOpenedSpeed) {
  for (const uint32_t baud : {2400u, 115200u}) {
    Open(baud);
    const uint64_t byteUs = (10'000'000 + baud - 1) / baud;  // ten bits
    const uint64_t start = clock.NowMs();
    SendRead(0x0100);  // 9 request bytes, then 17 answer bytes
    const uint64_t written = clock.NowMs();
    EXPECT_EQ(written - start, (9 * byteUs + 999) / 1000) << baud;
    uint8_t bytes[17];
    ASSERT_EQ(line.Read(bytes, sizeof bytes), sizeof bytes);
    // the turn-around and the answer's own wire time
    EXPECT_EQ(clock.NowMs() - written, (1000 + 17 * byteUs + 999) / 1000) << baud;
    EXPECT_EQ(bytes[3], kAnswerMemory);
  }
}

TEST_F(FaultyLineTest, AReadEndsAtItsTimeOutWhenTheAnswerIsLost) {
  sim::LinePlan plan;
  plan.Answers[1] = LineFault::LostAnswer;
  Open(115200, plan);
  SendRead(0x0100);
  const uint64_t start = clock.NowMs();
  uint8_t header[3];
  EXPECT_EQ(line.Read(header, 3), 0u);
  EXPECT_EQ(clock.NowMs() - start, 103u);  // 1 ms a byte asked for, plus 100
  EXPECT_EQ(line.Counts().Disturbed[int(LineFault::LostAnswer)], 1);
}

TEST_F(FaultyLineTest, APurgeLeavesTheAnswerStillOnTheWire) {
  sim::LinePlan plan;
  plan.Answers[1] = LineFault::SlowAnswer;
  plan.SlowMinMs = plan.SlowMaxMs = 50;
  Open(115200, plan);
  SendRead(0x0100);
  line.Purge();
  uint8_t bytes[17];
  EXPECT_EQ(line.Read(bytes, sizeof bytes), sizeof bytes);
  clock.Advance(100);
  SendRead(0x0100);
  clock.Advance(10);
  line.Purge();  // this answer has arrived: it goes
  EXPECT_EQ(line.Read(bytes, 1), 0u);
}

TEST_F(FaultyLineTest, AFrameIsDisturbedAsThePlanSays) {
  struct Case {
    LineFault Fault;
    size_t Arrives;  // answer bytes
  };
  for (const Case c : {Case{LineFault::DropByte, 16}, Case{LineFault::CorruptByte, 17},
                       Case{LineFault::LostAnswer, 0}}) {
    sim::LinePlan plan;
    plan.Answers[1] = c.Fault;
    Open(115200, plan);
    SendRead(0x0100);
    uint8_t bytes[17];
    EXPECT_EQ(line.Read(bytes, sizeof bytes), c.Arrives) << LineFaultName(c.Fault);
    line.Purge();
  }
  // A cut request never reaches the device as a request.
  sim::LinePlan plan;
  plan.Requests[1] = LineFault::CutShort;
  Open(115200, plan);
  const int answered = device.FramesAnswered;
  SendRead(0x0100);
  EXPECT_EQ(device.FramesAnswered, answered);
}

TEST_F(FaultyLineTest, TheSameSeedDisturbsTheSameFrames) {
  sim::LinePlan plan;
  plan.Rate = 0.3;
  plan.Kinds = {LineFault::DropByte, LineFault::CorruptByte, LineFault::CutShort,
                LineFault::LostAnswer, LineFault::SlowAnswer};
  plan.Seed = 77;
  std::vector<std::vector<uint8_t>> runs[2];
  for (auto& run : runs) {
    Open(115200, plan);
    for (int i = 0; i < 40; ++i) {
      SendRead(uint16_t(0x0100 + i));
      uint8_t bytes[17] = {};
      const size_t got = line.Read(bytes, sizeof bytes);
      run.emplace_back(bytes, bytes + got);
      clock.Advance(300);
      line.Purge();
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_GT(line.Counts().DisturbedTotal(), 10);
}

TEST_F(FaultyLineTest, ADeadDeviceHearsNothingAfterItsLastRequest) {
  sim::LinePlan plan;
  plan.DeadAfterRequests = 2;
  Open(115200, plan);
  for (int i = 0; i < 4; ++i) {
    SendRead(0x0100);
    uint8_t bytes[17];
    EXPECT_EQ(line.Read(bytes, sizeof bytes), i < 2 ? sizeof bytes : 0u) << i;
  }
  EXPECT_EQ(line.Counts().Unheard, 2);
}

// The first try's answer comes after its time-out and is taken by the second try; the second
// try's own answer, slow too, follows it on the line. The next request must not take that as
// its answer: a ReadEEPROM answer does not name its address.
TEST_F(FaultyLineTest, ALateAnswerIsNotTakenByTheNextRequest) {
  sim::LinePlan plan;
  plan.Answers[1] = plan.Answers[2] = LineFault::SlowAnswer;
  plan.SlowMinMs = plan.SlowMaxMs = 130;
  Open(115200, plan);
  for (int i = 0; i < 10; ++i) {
    device.Memory()[0x1000 + i] = uint8_t(0xA0 + i);
    device.Memory()[0x2000 + i] = uint8_t(0xB0 + i);
  }
  ASSERT_EQ(ReadEeprom(Link(), 0x1000, 10, answer), kDeviceOk);
  EXPECT_EQ(answer[kReadEepromBytes], 0xA0);
  ASSERT_EQ(ReadEeprom(Link(), 0x2000, 10, answer), kDeviceOk);
  EXPECT_EQ(answer[kReadEepromBytes], 0xB0);
  EXPECT_EQ(answer[kReadEepromBytes + 9], 0xB9);
  EXPECT_TRUE(feedback.Messages.empty());
}

}  // namespace
}  // namespace zv
