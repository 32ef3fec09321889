// DeviceTransaction's retry rules and final messages, TakeAccess, the restart command and
// OpenPort's messages, against the simulated transmitter in-process (fake clock: no real waits).
#include <gtest/gtest.h>

#include "link/com_port.h"
#include "link/device_protocol.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

using sim::FaultPlan;

// Members are built in declaration order, which matters here: device needs clock, and port needs
// device and clock. Reopen opens COM1 on the simulator with the same timeouts ComPort::OpenPort
// picks at 115200.
class TransactionTest : public testing::Test {
 protected:
  TransactionTest() { Reopen(); }
  void Reopen() {
    std::string why;
    ASSERT_EQ(port.Open("COM1", {}, why), PortOpenResult::Ok);
    port.SetTimeouts({100, 1, 100, 1, 1});
  }
  DeviceLink Link() { return {port, feedback, clock}; }
  // The reply lands in the fixture's answer, where later checks read it.
  int Read(uint16_t address, uint8_t count) { return ReadEeprom(Link(), address, count, answer); }

  test::FakeClock clock;
  test::RecordingFeedback feedback;
  sim::SimDevice device{clock, sim::WithPassword("4321")};
  sim::SimPort port{device, clock};
  Answer answer;
};

struct RetryCase {
  const char* Name;
  FaultPlan Faults;
  int Result;
  const char* Message;  // "" for none
  // Counted from the simulator's RequestLog, this includes requests whose answers the fault plan
  // lost or damaged.
  size_t Requests;      // how many frames reached the device
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.Name; }

// Sets a single counter field through a pointer to member, so each case names one fault and how
// many replies it spoils.
FaultPlan Plan(int FaultPlan::*field, int count) {
  FaultPlan plan;
  plan.*field = count;
  return plan;
}
// Makes the simulator answer the given command with the given device error code.
FaultPlan Error(int command, uint8_t code) {
  FaultPlan plan;
  plan.ErrorCommand = command;
  plan.ErrorCode = code;
  return plan;
}

class RetryTest : public TransactionTest, public testing::WithParamInterface<RetryCase> {};

// Each case reads 16 bytes at 0x0900 under one fault plan. A failure must show exactly one message
// with caption "Ошибка" and an error icon. A success must deliver the simulator's own first byte
// at that address.
TEST_P(RetryTest, EndsWithTheDocumentedResultAndMessage) {
  device.Faults = GetParam().Faults;
  EXPECT_EQ(Read(0x0900, 16), GetParam().Result);
  const std::string expected = GetParam().Message;
  if (expected.empty()) {
    EXPECT_TRUE(feedback.Messages.empty()) << feedback.LastText();
  } else {
    ASSERT_EQ(feedback.Messages.size(), 1u);
    EXPECT_EQ(feedback.Messages[0].Text, expected);
    EXPECT_EQ(feedback.Messages[0].Caption, "Ошибка");
    EXPECT_EQ(feedback.Messages[0].Icon, MessageIcon::Error);
  }
  EXPECT_EQ(device.RequestLog.size(), GetParam().Requests);
  if (GetParam().Result == kDeviceOk) {
    EXPECT_EQ(answer[kReadEepromBytes], device.Memory()[0x0900]);
  }
}

const char* const kNoLink = "Отсутствие связи с устройством";

// Lost, short, corrupt, busy and wrong-length replies are retried up to five requests. Four faults
// followed by a good reply succeed on the fifth request, and five faults exhaust the tries. A busy
// code at the end reports "ReadEEPROM: ?" because that code has no text. A wrong reply code or a
// device error stops after the first request, and error 18 fails without any message.
INSTANTIATE_TEST_SUITE_P(
    Faults, RetryTest,
    testing::Values(
        RetryCase{"Clean", {}, kDeviceOk, "", 1},
        RetryCase{"FourLostThenAnswered", Plan(&FaultPlan::LoseAnswers, 4), kDeviceOk, "", 5},
        RetryCase{"AllLost", Plan(&FaultPlan::LoseAnswers, 5), kDeviceNoLink, kNoLink, 5},
        RetryCase{"AllShort", Plan(&FaultPlan::ShortAnswers, 5), kDeviceNoLink, kNoLink, 5},
        RetryCase{"AllCorrupt", Plan(&FaultPlan::CorruptSums, 5), kDeviceNoLink, kNoLink, 5},
        RetryCase{"TwoCorruptThenGood", Plan(&FaultPlan::CorruptSums, 2), kDeviceOk, "", 3},
        RetryCase{"BusyFourTimes", Plan(&FaultPlan::BusyAnswers, 4), kDeviceOk, "", 5},
        RetryCase{"BusyToTheEnd", Plan(&FaultPlan::BusyAnswers, 5), kDeviceError, "ReadEEPROM: ?", 5},
        RetryCase{"WrongLengthOnce", Plan(&FaultPlan::ShortData, 1), kDeviceOk, "", 2},
        RetryCase{"WrongLengthToTheEnd", Plan(&FaultPlan::ShortData, 5), kDeviceShort,
                  "Ошибка: полученно меньше байт чем запрошено", 5},
        RetryCase{"WrongCodeIsNotRetried", Plan(&FaultPlan::WrongCode, 1), kDeviceError,
                  "Ошибка: получен неверный ответ", 1},
        RetryCase{"DeviceErrorIsNotRetried", Error(kCmdReadEeprom, 1), kDeviceError,
                  "ReadEEPROM: недопустимые параметры комманды", 1},
        RetryCase{"ErrorEighteenIsSilent", Error(kCmdReadEeprom, 18), kDeviceError, "", 1},
        RetryCase{"LineDead", Plan(&FaultPlan::DeadAfterFrames, 0), kDeviceNoLink, kNoLink, 5}),
    [](const auto& info) { return info.param.Name; });

// Under the fake clock the whole failure takes 533 ms, well under the one second in the name.
TEST_F(TransactionTest, AMissingDeviceIsReportedWellUnderASecond) {
  device.Faults.DeadAfterFrames = 0;
  const uint64_t start = clock.NowMs();
  EXPECT_EQ(Read(0x0900, 16), kDeviceNoLink);
  // Five tries: 2 ms before each header read, a 3-byte read under 1 * 3 + 100 ms, 2 ms pauses.
  EXPECT_EQ(clock.NowMs() - start, 5u * (2 + 103) + 4u * 2);
}

// With Faults.Command set, TakeAccess gets a normal reply and uses none of the five losses. The
// read that follows still loses all five.
TEST_F(TransactionTest, FaultsCanTargetOneCommand) {
  device.Faults.Command = kCmdReadEeprom;
  device.Faults.LoseAnswers = 5;
  EXPECT_TRUE(TakeAccess(Link(), "4321"));  // untouched
  EXPECT_EQ(Read(0x0900, 4), kDeviceNoLink);
}

// An expected code of -1 and a length of 0 accept any reply code and any data length. Bytes 4 and
// 5 carry the table address, high byte first.
TEST_F(TransactionTest, AnyCodeAndAnyLengthWhenNotExpected) {
  Answer a;
  EXPECT_EQ(DeviceTransaction(Link(), kCmdAddressTable, 0, nullptr, a, kTries, kPauseMs, -1, 0),
            kDeviceOk);
  EXPECT_EQ(a[kFrameCode], kAnswerTableAddress);
  EXPECT_EQ(a[4] << 8 | a[5], device.TableAddress());
}

// A wrong password gives exactly one message and no access. The right one then grants access
// without adding another message.
TEST_F(TransactionTest, AccessWithTheRightAndAWrongPassword) {
  EXPECT_FALSE(TakeAccess(Link(), "1234"));
  EXPECT_EQ(feedback.Texts(), std::vector<std::string>{"TakeAccess: неверный пароль или ошибка доступа"});
  EXPECT_FALSE(device.HasAccess());
  EXPECT_TRUE(TakeAccess(Link(), "4321"));
  EXPECT_TRUE(device.HasAccess());
  EXPECT_EQ(feedback.Messages.size(), 1u);
}

// Without access the simulator refuses the write with the access error, prefixed for WriteEEPROM.
// After access, the written bytes read back at answer offsets 5 to 7.
TEST_F(TransactionTest, WritesNeedAccessAndStayInsideMemory) {
  const uint8_t bytes[3] = {1, 2, 3};
  EXPECT_EQ(WriteEeprom(Link(), 0x0900, bytes, 3), kDeviceError);
  EXPECT_EQ(feedback.LastText(), "WriteEEPROM: неверный пароль или ошибка доступа");
  ASSERT_TRUE(TakeAccess(Link(), "4321"));
  EXPECT_EQ(WriteEeprom(Link(), 0x0900, bytes, 3), kDeviceOk);
  EXPECT_EQ(Read(0x0900, 3), kDeviceOk);
  EXPECT_EQ(std::vector<uint8_t>(answer.begin() + 5, answer.begin() + 8), (std::vector<uint8_t>{1, 2, 3}));
}

// With 8192 bytes of memory, ten bytes at 8190 would reach address 8199 and are refused as bad
// parameters. At 8182 the last byte is 8191, the final cell, so the write is accepted. The default
// settings take an empty password.
TEST(TransactionLimits, AWriteBeyondTheEndOfMemoryIsRefused) {
  test::FakeClock clock;
  test::RecordingFeedback feedback;
  sim::SimSettings settings;
  settings.MemorySize = 8192;
  sim::SimDevice device(clock, settings);
  sim::SimPort port(device, clock);
  std::string why;
  EXPECT_EQ(port.Open("COM1", {}, why), PortOpenResult::Ok);
  const DeviceLink link{port, feedback, clock};
  ASSERT_TRUE(TakeAccess(link, ""));
  const uint8_t bytes[10] = {};
  EXPECT_EQ(WriteEeprom(link, 8190, bytes, 10), kDeviceError);
  EXPECT_EQ(feedback.LastText(), "WriteEEPROM: недопустимые параметры комманды");
  EXPECT_EQ(WriteEeprom(link, 8182, bytes, 10), kDeviceOk);
}

// The same order rule as the fixture above: com is declared last because it holds port, feedback
// and clock.
class ComPortTest : public testing::Test {
 protected:
  test::FakeClock clock;
  test::RecordingFeedback feedback;
  sim::SimDevice device{clock, sim::WithPassword("55")};
  sim::SimPort port{device, clock};
  ComPort com{port, feedback, clock};
};

// Restart takes access with the password, sends the command, and reports success with a
// captionless OK message. It closes the port afterwards, so OnClose runs at least once.
TEST_F(ComPortTest, RestartEndsWithCommandDoneAndClosesThePort) {
  int closes = 0;
  com.OnClose = [&] { ++closes; };
  EXPECT_EQ(RestartDevice(com, "55"), 0);
  EXPECT_EQ(device.Restarts, 1);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Text, "Команда выполнена");
  EXPECT_EQ(feedback.Messages[0].Caption, "");
  EXPECT_EQ(feedback.Messages[0].Buttons, MessageButtons::Ok);
  EXPECT_FALSE(com.IsOpen());
  EXPECT_GE(closes, 1);
}

// A failed access stops the sequence before the restart command, and the port is still closed
// afterwards.
TEST_F(ComPortTest, RestartWithAWrongPasswordStopsAfterTheAccessMessage) {
  EXPECT_NE(RestartDevice(com, "56"), 0);
  EXPECT_EQ(device.Restarts, 0);
  EXPECT_EQ(feedback.LastText(), "TakeAccess: неверный пароль или ошибка доступа");
  EXPECT_FALSE(com.IsOpen());
}

// PortIndex counts from zero, so 7 opens COM8. Each OpenPort reopens the port, so Opens counts 3.
// LoaderFastBaud forces 115200 even though BaudIndex 2 selects 9600.
TEST_F(ComPortTest, OpensTheChosenPortAtTheChosenSpeedWithTheDeviceTimeouts) {
  com.PortIndex = 7;
  EXPECT_EQ(com.OpenPort(), 0);
  EXPECT_EQ(port.OpenedName, "COM8");
  EXPECT_EQ(port.OpenedBaud, 115200u);
  EXPECT_EQ(port.Timeouts.ReadInterval, 100u);
  EXPECT_EQ(port.Timeouts.ReadTotalMultiplier, 1u);
  EXPECT_EQ(port.Timeouts.ReadTotalConstant, 100u);
  EXPECT_EQ(port.Timeouts.WriteTotalMultiplier, 1u);
  EXPECT_EQ(port.Timeouts.WriteTotalConstant, 1u);
  com.BaudIndex = 2;
  EXPECT_EQ(com.OpenPort(), 0);
  EXPECT_EQ(port.OpenedBaud, 9600u);
  com.LoaderFastBaud = true;
  EXPECT_EQ(com.OpenPort(), 0);
  EXPECT_EQ(port.OpenedBaud, 115200u);
  EXPECT_EQ(port.Opens, 3);
}

// The per-byte multiplier drops to 1 ms from index 3 onward. The constant reaches 100 ms at index
// 7, the 115200 entry.
TEST_F(ComPortTest, SlowSpeedsGiveEachByteItsWireTime) {
  // A 200-byte ReadEEPROM answer takes 862 ms at 2400 baud: 1 ms per byte would cut it off.
  // The answer's constant adds how much longer that answer takes than at 115200 (18 ms there).
  const struct {
    int BaudIndex;
    uint32_t PerByte, AnswerWait;
  } cases[] = {{0, 5, 945}, {1, 3, 514}, {2, 2, 298}, {3, 1, 190}, {6, 1, 118}, {7, 1, 100}};
  for (const auto& c : cases) {
    com.BaudIndex = c.BaudIndex;
    ASSERT_EQ(com.OpenPort(), 0);
    EXPECT_EQ(port.Timeouts.ReadTotalMultiplier, c.PerByte) << BaudListItems()[size_t(c.BaudIndex)];
    EXPECT_EQ(port.Timeouts.WriteTotalMultiplier, c.PerByte);
    EXPECT_EQ(port.Timeouts.ReadTotalConstant, c.AnswerWait) << BaudListItems()[size_t(c.BaudIndex)];
  }
  com.LoaderFastBaud = true;  // the loader's 115200, whatever the list shows
  ASSERT_EQ(com.OpenPort(), 0);
  EXPECT_EQ(port.Timeouts.ReadTotalConstant, 100u);
}

// A fresh ComPort starts at list index 0 for the port and at the "115200" entry for speed.
TEST_F(ComPortTest, StartsAt115200OnCom1) {
  EXPECT_EQ(com.PortIndex, 0);
  EXPECT_EQ(BaudListItems()[size_t(com.BaudIndex)], "115200");
  EXPECT_EQ(com.BaudRate(), 115200u);
}

// PortIndex 2 names COM3 in the message, and the port's own reason follows after a blank line.
// Both settings failures share one text but return different codes. Afterwards a normal restart
// succeeds, so a failed open leaves ComPort ready to use again.
TEST_F(ComPortTest, OpenFailuresAreReportedAndLeaveThePortClosed) {
  const struct {
    PortOpenResult Failure;
    int Result;
    std::string Text;
  } cases[] = {
      {PortOpenResult::CannotOpen, 1,
       "Не удаётся обнаружить COM3\nВозможно ресурс используется другой программой.\n\n"
       "COM3: no such device"},
      {PortOpenResult::SettingsUnreadable, 2, "Ошибка в конфигурирование COM - порта!"},
      {PortOpenResult::SettingsRefused, 3, "Ошибка в конфигурирование COM - порта!"},
  };
  com.PortIndex = 2;
  for (const auto& c : cases) {
    port.NextOpenResult = c.Failure;
    EXPECT_EQ(com.OpenPort(), c.Result);
    EXPECT_EQ(feedback.LastText(), c.Text);
    EXPECT_EQ(feedback.Messages.back().Caption, "Ошибка");
    EXPECT_FALSE(com.IsOpen());
  }
  port.NextOpenResult = PortOpenResult::Ok;
  EXPECT_EQ(RestartDevice(com, "55"), 0);
}

}  // namespace
}  // namespace zv
