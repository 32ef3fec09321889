// The voice chip and the voice-message operations against the simulated transmitter in-process
// (fake clock: recordings and waits take no real time): request bytes, row arithmetic, what the
// chip is told for each operation, the model changing only with the device's table, and every
// wait ending on a faulty chip.
#include <gtest/gtest.h>

#include "link/voice_chip.h"
#include "link/voice_messages.h"
#include "model/text_1251.h"
#include "model/voice_rules.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

using Ops = std::vector<std::string>;

TEST(VoiceRequestTest, OperationsCarryTheirChipBytes) {
  using B = std::vector<uint8_t>;
  EXPECT_EQ(VoiceRequest(VoiceOp::PowerUp), (B{0x02, 0x01, 0x00}));
  EXPECT_EQ(VoiceRequest(VoiceOp::ReadStatus), (B{0x03, 0x05, 0x00, 0x00}));
  EXPECT_EQ(VoiceRequest(VoiceOp::ReadDeviceId), (B{0x03, 0x09, 0x00, 0x00}));
  EXPECT_EQ(VoiceRequest(VoiceOp::GlobalErase), (B{0x02, 0x43, 0x00}));
  EXPECT_EQ(VoiceRequest(VoiceOp::WriteApc2, 0x4C5), (B{0x03, 0x65, 0xC5, 0x04}));
  EXPECT_EQ(VoiceRequest(VoiceOp::SetPlay, 0x126, 0x4BF),
            (B{0xC7, 0x80, 0x00, 0x26, 0x01, 0xBF, 0x04, 0x00}));
  EXPECT_EQ(VoiceRequest(VoiceOp::SetRecord, 16, 40), (B{0x07, 0x81, 0x00, 16, 0, 40, 0, 0x00}));
  EXPECT_EQ(VoiceRequest(VoiceOp::SetErase, 16, 40), (B{0x07, 0x82, 0x00, 16, 0, 40, 0, 0x00}));
}

// Message 1 starts at row 16, and each later message starts where the ones before it end. Message
// 3 therefore starts at 16 + 19 + 3 = 38.
TEST(VoiceRulesTest, RowsDurationsAndCapacity) {
  const VoiceLengths lengths{19, 3, 7, 11, 5};
  EXPECT_EQ(VoiceMessageStart(lengths, 1), 16);
  EXPECT_EQ(VoiceMessageStart(lengths, 3), 16 + 19 + 3);
  EXPECT_EQ(VoiceMessageStart(lengths, 6), 16 + 19 + 3 + 7 + 11 + 5);

  struct Duration { uint16_t Rows; double Seconds; };
  // EXPECT_DOUBLE_EQ needs the exact listed seconds, so whatever rounding VoiceSeconds does must
  // land on these values: 19 rows is 2.0 s and 100 rows is 13.0 s.
  for (const Duration& d : {Duration{19, 2.0}, {3, 0.4}, {0, 0.0}, {1, 0.1}, {8, 1.0},
                            {77, 10.0}, {100, 13.0}, {1199, 150.0}})
    EXPECT_DOUBLE_EQ(VoiceSeconds(d.Rows), d.Seconds) << d.Rows;

  struct Fit { VoiceLengths Lengths; int Count, LastRow; bool Fits, Full; };
  // From row 16, {1000, 199} ends at 16 + 1199 = 1215, the last row, so it still fits but leaves
  // nothing. {1000, 200} reaches 1216 and does not fit. Sixteen one-row messages fill every slot,
  // so the chip counts as full while rows remain.
  const Fit fits[] = {
      {{}, 0, 1215, true, false},
      {{19, 3}, 2, 1215, true, false},
      {{19, 0, 3}, 3, 1215, false, false},    // a hole hides the messages after it
      {{1000, 199}, 2, 1215, true, true},     // ends exactly at the last row: nothing left
      {{1000, 200}, 2, 1215, false, true},    // ends past the chip
      {{10, 10}, 17, 1215, false, true},      // a damaged count
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 16, 1215, true, true},
  };
  for (const Fit& f : fits) {
    EXPECT_EQ(VoiceTableFits(f.Lengths, f.Count, f.LastRow), f.Fits) << f.Count;
    EXPECT_EQ(VoiceChipFull(f.Lengths, f.Count, f.LastRow), f.Full) << f.Count;
  }
}

// In these cases the last flag is set whenever the chip has been read. The first flag is cleared
// at 16 messages. The fourth flag is set only when the selection is the last message.
TEST(VoiceRulesTest, ButtonsFollowTheReadChipAndTheSelection) {
  struct Case { bool Known, Fits; int Count, Current; VoiceButtons Expected; };
  const Case cases[] = {
      {false, true, 3, 0, {}},                                  // before "Считать"
      {false, true, 3, 2, {}},                                  // a stale selection
      {true, true, 0, 0, {true, false, false, false, true}},
      {true, true, 3, 2, {true, true, true, false, true}},
      {true, true, 3, 3, {true, true, true, true, true}},
      {true, true, 3, 4, {true, false, false, false, true}},    // no such row
      {true, true, 16, 16, {false, true, true, true, true}},
      {true, false, 3, 3, {false, false, false, false, true}},  // only erasing all
  };
  for (const Case& c : cases)
    EXPECT_EQ(VoiceButtonsFor(c.Known, c.Fits, c.Count, c.Current), c.Expected)
        << c.Known << c.Fits << c.Count << c.Current;
}

// Each test gets a fresh fake clock, simulated device, port and feedback recorder.
class VoiceTest : public testing::Test {
 protected:
  VoiceTest() {
    std::string why;
    EXPECT_EQ(port.Open("COM1", {}, why), PortOpenResult::Ok);
    // The port must open before any link is built on it.
    port.SetTimeouts({100, 1, 100, 1, 1});
  }
  // Every call gets a new link over the same port, feedback and clock, so state lives in the
  // fixture, not in the link.
  DeviceLink Link() { return {port, feedback, clock}; }
  sim::SimVoiceChip& Chip() { return device.Voice(); }
  // The device's lengths table and what "Считать" makes of it.
  void DeviceHolds(const VoiceLengths& lengths) {
    ASSERT_EQ(WriteVoiceLengths(Link(), lengths, kTries, kPauseMs), 0);
    ASSERT_EQ(ReadVoiceInfo(Link(), config, lastRow), 0);
    Chip().Log.clear();
  }
  VoiceLengths DeviceTable() {
    VoiceLengths t{};
    // The table is read straight from device memory as little-endian 16-bit pairs. This checks
    // what the device holds, independent of the model.
    const size_t at = device.Entry(5);
    for (size_t i = 0; i < t.size(); ++i)
      t[i] = uint16_t(device.Memory()[at + 2 * i] | device.Memory()[at + 2 * i + 1] << 8);
    return t;
  }
  // The operations that start, stop or configure something (no power-ups, resets, clears).
  Ops Told() {
    Ops ops;
    for (const auto& op : device.Voice().Log)
      if (op.Name == "erase" || op.Name == "record" || op.Name == "play" || op.Name == "apc2" ||
          op.Name == "stop" || op.Name == "global-erase")
        ops.push_back(op.Text());
    return ops;
  }
  int Count() { return VoiceCount(config); }
  int Faults() const {
    int n = 0;
    // Only chip-fault messages with the error caption are counted, not other feedback.
    for (const auto& m : feedback.Messages) n += m.Text == kVoiceChipFault && m.Caption == "Ошибка";
    return n;
  }
  // Stops the recording once the chip has passed `rows` rows.
  VoiceWatch StopAfter(int start, int rows) {
    // The row callback sets stop_ once the chip is at least `rows` past `start`, and the stop
    // query returns it. StopAfter(38, 24) therefore stops at row 62 or later.
    return {{}, [this, start, rows](int row) { stop_ = row - start >= rows; },
            [this] { return stop_; }};
  }

  test::FakeClock clock;
  test::RecordingFeedback feedback;
  // Members initialise in declaration order, so the clock exists before the device and port that
  // take it, and the device exists before the port.
  sim::SimDevice device{clock};
  sim::SimPort port{device, clock};
  Configuration config;
  int lastRow = -1;
  bool stop_ = false;
};

TEST_F(VoiceTest, ReadingTakesTheTableUpToItsFirstZeroAndTheChipSize) {
  // The zero in the third entry ends the table, so the 44 after it is not counted.
  DeviceHolds({19, 3, 0, 44});
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(config.VoiceMessageLengths, (VoiceLengths{19, 3}));
  EXPECT_EQ(lastRow, 1215);
  EXPECT_TRUE(feedback.Messages.empty());

  // With this device id the read reports 335 as the last row. A table running from 16 to 416 then
  // draws the mismatch message but keeps its count.
  Chip().DeviceId = 0xB2;
  DeviceHolds({300, 100});  // ends past row 335
  EXPECT_EQ(lastRow, 335);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(feedback.LastText(), kVoiceTableMismatch);
}

// Message 3 starts at 16 + 19 + 3 = 38. A new last message may grow to the chip end, so the erase
// and the record both run to row 1215.
TEST_F(VoiceTest, AddingErasesAndRecordsFromTheEndOfTheLastMessageToTheChipEnd) {
  DeviceHolds({19, 3});
  VoiceRecordOutcome outcome;
  ASSERT_EQ(RecordVoiceMessage(Link(), config, lastRow, 3, Utf8ToCp1251("Тревога"), 5,
                               StopAfter(38, 24), outcome),
            0);
  // The volume argument shows in the low bits: 5 gives 0x4C5, and 0 gives 0x4C0 below.
  EXPECT_EQ(Told(), (Ops{"erase 38..1215", "apc2 0x4C5", "record 38..1215", "stop"}));
  EXPECT_GE(outcome.Length, 24);
  EXPECT_TRUE(outcome.TableWritten);
  EXPECT_EQ(config.VoiceMessageLengths, (VoiceLengths{19, 3, uint16_t(outcome.Length)}));
  EXPECT_EQ(DeviceTable(), config.VoiceMessageLengths);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Cp1251ToUtf8(config.VoiceMessageNames[2]), "Тревога");
}

// Message 2 starts at 26 and keeps its 20 rows, so it covers 26..46. No stop is sent because the
// recording runs to the slot end.
TEST_F(VoiceTest, AMiddleMessageIsRecordedIntoItsOldSlotAndKeepsItsLength) {
  DeviceHolds({10, 20, 30, 40});
  VoiceRecordOutcome outcome;
  ASSERT_EQ(RecordVoiceMessage(Link(), config, lastRow, 2, "x", 0, {}, outcome), 0);
  EXPECT_EQ(Told(), (Ops{"erase 26..46", "apc2 0x4C0", "record 26..46"}));
  EXPECT_EQ(outcome.Length, 20);
  EXPECT_EQ(config.VoiceMessageLengths, (VoiceLengths{10, 20, 30, 40}));
  EXPECT_EQ(Count(), 4);
  EXPECT_TRUE(feedback.Messages.empty());
}

TEST_F(VoiceTest, ReRecordingTheLastMessageStartsItAnew) {
  DeviceHolds({10, 20});
  VoiceRecordOutcome outcome;
  ASSERT_EQ(RecordVoiceMessage(Link(), config, lastRow, 2, "x", 0, StopAfter(26, 8), outcome), 0);
  EXPECT_EQ(Told(), (Ops{"erase 26..1215", "apc2 0x4C0", "record 26..1215", "stop"}));
  EXPECT_EQ(config.VoiceMessageLengths[1], outcome.Length);
  EXPECT_EQ(Count(), 2);
}

// Message 3 would start at 16 + 10 + 20 = 46. A stop at its first row yields length 0, and the
// table stays untouched.
TEST_F(VoiceTest, ARecordingOfNoRowStoresNothing) {
  DeviceHolds({10, 20});
  VoiceRecordOutcome outcome;
  ASSERT_EQ(RecordVoiceMessage(Link(), config, lastRow, 3, "x", 0, StopAfter(46, 0), outcome), 0);
  EXPECT_EQ(outcome.Length, 0);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(DeviceTable(), (VoiceLengths{10, 20}));
}

// Six command errors are one more than the five that still let a playback succeed, so the power-up
// fails before anything is told.
TEST_F(VoiceTest, AFailedPowerUpLeavesTheModelAndTheDeviceTableAlone) {
  DeviceHolds({10, 20});
  Chip().CommandErrors = 6;
  VoiceRecordOutcome outcome;
  EXPECT_NE(RecordVoiceMessage(Link(), config, lastRow, 2, "x", 0, {}, outcome), 0);
  EXPECT_EQ(Faults(), 1);
  EXPECT_FALSE(outcome.TableWritten);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(config.VoiceMessageLengths, (VoiceLengths{10, 20}));
  EXPECT_EQ(DeviceTable(), (VoiceLengths{10, 20}));
  EXPECT_TRUE(Told().empty());
}

// The table without the last message is written before the chip is touched. When the erase then
// fails, both the model and the device hold only message 1.
TEST_F(VoiceTest, AFailedRecordingOfTheLastMessageLeavesItRemovedOnBothSides) {
  DeviceHolds({10, 20});
  Chip().ErrorAfterStatusReads = 3;  // during the erase
  VoiceRecordOutcome outcome;
  EXPECT_NE(RecordVoiceMessage(Link(), config, lastRow, 2, "x", 0, {}, outcome), 0);
  EXPECT_EQ(Faults(), 1);
  EXPECT_TRUE(outcome.TableWritten);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(DeviceTable(), (VoiceLengths{10}));
}

// {1000, 199} already ends at row 1215, so the refusal comes before any chip operation is logged.
TEST_F(VoiceTest, AddingToAFullChipIsRefusedBeforeTheChipIsTouched) {
  DeviceHolds({1000, 199});
  VoiceRecordOutcome outcome;
  EXPECT_NE(RecordVoiceMessage(Link(), config, lastRow, 3, "x", 0, {}, outcome), 0);
  EXPECT_EQ(feedback.LastText(), kVoiceChipFullText);
  EXPECT_TRUE(Chip().Log.empty());
}

// Message 2 covers rows 16 + 19 = 35 through 38. The last reported row must be its end, and the
// final request to the device is a voice-data command.
TEST_F(VoiceTest, PlayingRunsTheMessageRowsAndMarksTheEnd) {
  DeviceHolds({19, 3});
  std::vector<int> rows;
  ASSERT_EQ(PlayVoiceMessage(Link(), config, 2, 0, {{}, [&](int r) { rows.push_back(r); }, {}}), 0);
  EXPECT_EQ(Told(), (Ops{"apc2 0x480", "play 35..38"}));
  EXPECT_EQ(Chip().Playbacks, 1);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), 38);
  EXPECT_EQ(device.RequestLog.back(), kCmdVoiceData);
}

// Counted command errors on power up, a chip that never powers, never finishes or fails in the
// middle: each ends, with one chip-fault message where the chip is at fault, in bounded time.
TEST_F(VoiceTest, ChipFaultsEndEveryWait) {
  // Each row sets one way for the chip to misbehave. ErrorAfter -1 leaves status reads error-free.
  struct Case {
    const char* Name;
    int CommandErrors;
    bool NeverPowers, NeverFinishes;
    int ErrorAfter;
    bool Plays;
  };
  const Case cases[] = {
      {"five errors", 5, false, false, -1, true},
      {"six errors", 6, false, false, -1, false},
      {"never powers", 0, true, false, -1, false},
      {"never finishes", 0, false, true, -1, false},
      {"error while playing", 0, false, false, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The same fixture is reused for each case, so the table is rewritten and earlier feedback
    // cleared before injecting the fault.
    DeviceHolds({80});
    feedback.Messages.clear();
    Chip().CommandErrors = c.CommandErrors;
    Chip().NeverPowers = c.NeverPowers;
    Chip().NeverFinishes = c.NeverFinishes;
    Chip().ErrorAfterStatusReads = c.ErrorAfter;
    const uint64_t started = clock.NowMs();
    const int result = PlayVoiceMessage(Link(), config, 1, 0, {});
    EXPECT_EQ(result == 0, c.Plays);
    EXPECT_EQ(Faults(), c.Plays ? 0 : 1);
    EXPECT_EQ(feedback.Messages.size(), size_t(Faults()));
    // The fake clock measures the simulated time the play took, which must stay under the wait
    // bound for 80 rows plus a 2000 ms margin.
    EXPECT_LE(clock.NowMs() - started, VoiceWaitBoundMs(80) + 2000);
    // Resetting the chip and clearing every fault flag keeps one case from leaking into the next.
    Chip().Reset();
    Chip().NeverPowers = Chip().NeverFinishes = false;
    Chip().CommandErrors = 0;
    Chip().ErrorAfterStatusReads = -1;
  }
}

TEST_F(VoiceTest, DeletingTheLastAndErasingAllChangeTheModelWithTheDevice) {
  DeviceHolds({10, 20, 30});
  ASSERT_EQ(DeleteLastVoiceMessage(Link(), config), 0);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(DeviceTable(), (VoiceLengths{10, 20}));

  // When the device rejects the rewritten table, the model must keep its two messages.
  device.Faults.ErrorCommand = kCmdVoiceData;  // the device refuses the new table
  device.Faults.ErrorCode = 1;
  EXPECT_NE(DeleteLastVoiceMessage(Link(), config), 0);
  EXPECT_EQ(Count(), 2);
  device.Faults = {};

  // Erasing all clears both tables and sends only a global erase.
  ASSERT_EQ(EraseAllVoiceMessages(Link(), config, lastRow), 0);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(config.VoiceMessageLengths, VoiceLengths{});
  EXPECT_EQ(DeviceTable(), VoiceLengths{});
  EXPECT_EQ(Told(), (Ops{"global-erase"}));
  EXPECT_EQ(Chip().GlobalErases, 1);
}

TEST_F(VoiceTest, ErasingAllRetriesTheEraseAfterAResetAndGivesUpAfterFive) {
  DeviceHolds({10});
  // A single failed status read is recovered by a reset and retry, with one global erase counted
  // and no fault message.
  Chip().ErrorAfterStatusReads = 1;
  ASSERT_EQ(EraseAllVoiceMessages(Link(), config, lastRow), 0);
  EXPECT_EQ(Chip().GlobalErases, 1);
  EXPECT_EQ(Faults(), 0);

  // A chip that never finishes exhausts the retries and produces exactly one fault message.
  Chip().NeverFinishes = true;
  EXPECT_NE(EraseAllVoiceMessages(Link(), config, lastRow), 0);
  EXPECT_EQ(Faults(), 1);
}

}  // namespace
}  // namespace zv
