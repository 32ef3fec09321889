// Frames, sums, one exchange (SendFrame), password encoding and the device error texts.
#include <gtest/gtest.h>

#include "link/device_protocol.h"
#include "support/fake_clock.h"
#include "support/recording_feedback.h"
#include "support/scripted_port.h"

namespace zv {
namespace {

using test::ScriptedPort;
using Bytes = std::vector<uint8_t>;

// With no data the length byte is 1 (the command alone). The sum covers start byte, length, its
// complement and command: 0x00 + 0x01 + 0xFE + 0x24 = 0x0123, sent as 0x01, 0x23.
TEST(Frame, AddressTableRequestIsTheDocumentedSixBytes) {
  EXPECT_EQ(BuildFrame(kCmdAddressTable, nullptr, 0), (Bytes{0x00, 0x01, 0xFE, 0x24, 0x01, 0x23}));
}

// The length byte is 201, counting the command plus 200 data bytes. The frame is 3 header bytes, 1
// command byte, 200 data bytes and 2 sum bytes, so 206 in all. The sum is 201 + 54 + 35 + 51000 =
// 51290 = 0xC85A, so frame[204] is 0xC8 and frame[205] is 0x5A. FrameSum over the first 204 bytes
// must give the same value.
TEST(Frame, SumIsSixteenBitsHighByteFirst) {
  Bytes data(200, 0xFF);  // 200 * 255 overflows a byte many times over
  const Bytes frame = BuildFrame(0x23, data.data(), data.size());
  ASSERT_EQ(frame.size(), 206u);
  EXPECT_EQ(frame[1], 201);
  EXPECT_EQ(frame[2], 201 ^ 0xFF);
  const uint32_t sum = (0 + 201 + (201 ^ 0xFF) + 0x23 + 200 * 255) % 65536;
  EXPECT_EQ(frame[204], sum >> 8);
  EXPECT_EQ(frame[205], sum & 0xFF);
  EXPECT_EQ(FrameSum(frame.data(), 204), sum);
}

// One scripted reply and the SendFrame result it must give. Name labels the case through PrintTo
// and the instantiation's name generator.
struct SendCase {
  const char* Name;
  Bytes Answer;
  int Result;
};

void PrintTo(const SendCase& c, std::ostream* out) { *out << c.Name; }

class SendFrameTest : public testing::TestWithParam<SendCase> {};

// The 0x77 fill marks bytes SendFrame did not touch. Each case checks the result code, a single
// purge before writing, and that the request written is the bare Restart frame. The answer buffer
// must be longer than the largest scripted reply (12 bytes) for the final index to stay in range.
TEST_P(SendFrameTest, ClassifiesTheAnswer) {
  ScriptedPort port;
  test::FakeClock clock;
  port.Incoming.assign(GetParam().Answer.begin(), GetParam().Answer.end());
  Answer answer;
  answer.fill(0x77);
  EXPECT_EQ(SendFrame(port, clock, kCmdRestart, 0, nullptr, answer), GetParam().Result);
  EXPECT_EQ(port.Purges, 1);
  EXPECT_EQ(port.Written, BuildFrame(kCmdRestart, nullptr, 0));
  // The buffer was cleared before the exchange: nothing beyond the answer is left over.
  EXPECT_EQ(answer[GetParam().Answer.size()], 0);
}

// body[0] becomes the command and the rest the data, so body must not be empty.
Bytes Framed(Bytes body) { return BuildFrame(body[0], body.data() + 1, body.size() - 1); }
Bytes Damaged(Bytes frame, size_t at, uint8_t value) {
  frame[at] = value;
  return frame;
}
// drop must not exceed the frame size, or resize would wrap around.
Bytes Cut(Bytes frame, size_t drop) {
  frame.resize(frame.size() - drop);
  return frame;
}

// Framed({0x85}) is 00 01 FE 85 plus two sum bytes. HeaderOnly keeps just 00 01 FE: a valid header
// with nothing after it reads as short, while TwoBytes never completes a header. Setting byte 2 to
// 0xFF breaks the rule that it complements the length. For Framed({0xA3, 1, 2}) the sum is 3 + 252
// + 163 + 3 = 0x01A5, so zeroing byte 7 (low sum byte) is a real mismatch.
INSTANTIATE_TEST_SUITE_P(
    Answers, SendFrameTest,
    testing::Values(SendCase{"LengthOneCarriesNoData", Framed({0x85}), kFrameOk},
                    SendCase{"DataAnswer", Framed({0xA3, 1, 2, 3, 4, 5, 6}), kFrameOk},
                    SendCase{"Nothing", {}, kFrameNoHeader},
                    SendCase{"TwoBytes", {0x00, 0x01}, kFrameNoHeader},
                    SendCase{"WrongStartByte", Damaged(Framed({0x85}), 0, 0x01), kFrameNoHeader},
                    SendCase{"WrongCheckOfL", Damaged(Framed({0x85}), 2, 0xFF), kFrameNoHeader},
                    SendCase{"MissingSumByte", Cut(Framed({0xA3, 1, 2}), 1), kFrameShort},
                    SendCase{"HeaderOnly", Cut(Framed({0x85}), 3), kFrameShort},
                    SendCase{"WrongSum", Damaged(Framed({0xA3, 1, 2}), 7, 0x00), kFrameBadSum}),
    [](const auto& info) { return info.param.Name; });

// The read reply carries code 0xA1, one more byte, then the ten memory bytes, and
// answer[kReadEepromBytes + i] holds byte i. The read request sends the address high byte first;
// the write request sends it low byte first, then the count, then the data.
TEST(Requests, ReadSendsTheAddressHighFirstAndWriteLowFirst) {
  ScriptedPort port;
  test::FakeClock clock;
  test::RecordingFeedback feedback;
  const DeviceLink link{port, feedback, clock};
  Bytes memory{0xA1, 0x00};
  for (int i = 0; i < 10; ++i) memory.push_back(uint8_t(i));
  const Bytes readAnswer = Framed(memory);
  port.Incoming.assign(readAnswer.begin(), readAnswer.end());
  Answer answer;
  EXPECT_EQ(ReadEeprom(link, 0x1234, 10, answer), kDeviceOk);
  EXPECT_EQ(port.Written, BuildFrame(kCmdReadEeprom, Bytes{0x12, 0x34, 0x0A}.data(), 3));
  EXPECT_EQ(answer[kReadEepromBytes + 9], 9);

  // The scripted port keeps appending what is written, so it is cleared before the second request.
  port.Written.clear();
  const Bytes done = Framed({0x85});
  port.Incoming.assign(done.begin(), done.end());
  const uint8_t bytes[2] = {0xAB, 0xCD};
  EXPECT_EQ(WriteEeprom(link, 0x1234, bytes, 2), kDeviceOk);
  EXPECT_EQ(port.Written, BuildFrame(kCmdWriteEeprom, Bytes{0x34, 0x12, 0x02, 0xAB, 0xCD}.data(), 5));
  EXPECT_TRUE(feedback.Messages.empty());
}

// The data is the 0x1F marker followed by the three bytes EncodePassword gives for "1234".
TEST(Requests, TakeAccessSendsTheMarkerAndThePackedPassword) {
  ScriptedPort port;
  test::FakeClock clock;
  test::RecordingFeedback feedback;
  const Bytes done = Framed({0x85});
  port.Incoming.assign(done.begin(), done.end());
  EXPECT_TRUE(TakeAccess({port, feedback, clock}, "1234"));
  EXPECT_EQ(port.Written, BuildFrame(kCmdTakeAccess, Bytes{0x1F, 0x12, 0x34, 0xFF}.data(), 4));
}

// This sends only the frame: no clock or feedback is passed, so no reply is read. Its sum is 0x01
// + 0xFE + 0x2F = 0x012E.
TEST(Requests, AtCommandModeIsOneBareFrameAndNeedsAnOpenPort) {
  ScriptedPort port;
  SendAtCommandMode(port);
  EXPECT_EQ(port.Written, (Bytes{0x00, 0x01, 0xFE, 0x2F, 0x01, 0x2E}));
}

// Digits fill nibbles high first, two per byte. Nibbles without a digit stay 0xF, an empty
// password gives all 0xFF, and characters after the sixth are ignored.
TEST(EncodePassword, PacksDigitsAsBcdWithUnusedNibblesSet) {
  const struct {
    const char* Password;
    std::array<uint8_t, 3> Packed;
  } cases[] = {
      {"", {0xFF, 0xFF, 0xFF}},        {"1", {0x1F, 0xFF, 0xFF}},
      {"1234", {0x12, 0x34, 0xFF}},    {"12345", {0x12, 0x34, 0x5F}},
      {"123456", {0x12, 0x34, 0x56}},  {"000000", {0x00, 0x00, 0x00}},
      {"9876543", {0x98, 0x76, 0x54}},  // only six characters count
  };
  for (const auto& c : cases) EXPECT_EQ(EncodePassword(c.Password), c.Packed) << c.Password;
}

TEST(EncodePassword, NonDigitsFollowTheSameArithmetic) {
  // 'A' - '0' = 17: (17 * 16) & 0xFF = 0x10, ^ 0xF0 = 0xE0, applied to 0xFF gives 0x1F.
  EXPECT_EQ(EncodePassword("A")[0], 0x1F);
}

TEST(DeviceErrors, TextsAndPrefixes) {
  const struct {
    uint8_t Command, Code;
    const char* Text;
  } cases[] = {
      {kCmdTakeAccess, 16, "TakeAccess: неверный пароль или ошибка доступа"},
      {kCmdReadEeprom, 1, "ReadEEPROM: недопустимые параметры комманды"},
      {kCmdWriteEeprom, 13, "WriteEEPROM: комманда недопустима в текушем режиме работы"},
      {kCmdAddressTable, 17, "AddressTable: ошибка таблицы адресации"},
      {kCmdRestart, 0, "??? : неизвестная комманда"},
      {kCmdReadEeprom, 2, "ReadEEPROM: ?"},
      {kCmdVoiceControl, 99, "??? : ?"},
      {kCmdReadKey, 18, ""},
      {kCmdTakeAccess, 18, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeviceErrorMessage(c.Command, c.Code), c.Text) << int(c.Command) << "/" << int(c.Code);
}

}  // namespace
}  // namespace zv
