// The port state while terminal mode holds the port: device operations are refused with a
// message and leave the terminal running; the end of terminal mode is announced before the
// thread is waited for, and the thread has left its loop before the port closes, wherever it ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "link/com_port.h"
#include "link/device_protocol.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/recording_feedback.h"
#include "support/recording_port.h"

namespace zv {
namespace {

sim::SimSettings Settings() {
  sim::SimSettings settings;
  settings.Password = "1234";
  return settings;
}

class TerminalHeldPortTest : public testing::Test {
 protected:
  void StartTerminal(std::function<void()> stopping = {}) {
    ASSERT_EQ(com.OpenPort(), 0);
    ASSERT_TRUE(com.StartTerminal({}, {}, std::move(stopping)));
  }

  test::RecordingFeedback feedback;
  sim::SimDevice device{SystemClock(), Settings()};
  sim::SimPort port{device, SystemClock()};
  ComPort com{port, feedback};
};

TEST_F(TerminalHeldPortTest, ADeviceOperationIsRefusedAndTheTerminalKeepsThePort) {
  com.PortIndex = 2;
  StartTerminal();
  const int opens = port.Opens;
  EXPECT_EQ(RestartDevice(com, "1234"), 1);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Text,
            "COM3 занят терминалом.\nСнимите отметку \"Открыть Com порт\" на странице "
            "\"Программирование\".");
  EXPECT_EQ(feedback.Messages[0].Caption, "Ошибка");
  EXPECT_EQ(feedback.Messages[0].Icon, MessageIcon::Error);
  EXPECT_EQ(port.Opens, opens);  // not reopened under the running thread
  EXPECT_TRUE(com.TerminalOpen());
  EXPECT_TRUE(com.IsOpen());
  EXPECT_EQ(port.Timeouts.ReadTotalMultiplier, 1u);  // still the terminal's time-outs
  EXPECT_EQ(port.Timeouts.ReadTotalConstant, 0u);
  EXPECT_EQ(device.Restarts, 0);

  // Once terminal mode has ended the same operation goes through.
  com.ClosePort();
  feedback.Messages.clear();
  EXPECT_EQ(RestartDevice(com, "1234"), 0);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Text, "Команда выполнена");
  EXPECT_EQ(device.Restarts, 1);
}

TEST_F(TerminalHeldPortTest, TheEndIsAnnouncedBeforeTheThreadIsWaitedFor) {
  // Every way terminal mode ends: StopTerminal, ClosePort, a new terminal, the port state's end.
  for (int way = 0; way < 4; ++way) {
    auto own = std::make_unique<ComPort>(port, feedback);
    ComPort* state = own.get();
    std::atomic<int> announced{0};
    ASSERT_EQ(own->OpenPort(), 0);
    ASSERT_TRUE(own->StartTerminal({}, {}, [&] {
      EXPECT_TRUE(state->TerminalOpen()) << way;  // the thread is still there
      ++announced;
    }));
    switch (way) {
      case 0: own->StopTerminal(); break;
      case 1: own->ClosePort(); break;
      case 2: ASSERT_TRUE(own->StartTerminal({}, {})); own->StopTerminal(); break;
      case 3: own.reset(); break;
    }
    EXPECT_EQ(announced, 1) << way;
    if (own) {
      EXPECT_FALSE(own->TerminalOpen());
    }
  }
}

TEST(TerminalAtCommandMode, TheFrameGoesOutWholeBehindTheKeysTypedBeforeIt) {
  test::RecordingFeedback feedback;
  sim::SimDevice device{SystemClock()};
  sim::SimPort simPort{device, SystemClock()};
  test::RecordingPort port{simPort};
  ComPort com{port, feedback};
  const std::string frame("\x00\x01\xFE\x2F\x01\x2E", 6);

  // Without the terminal's port nothing is sent.
  EXPECT_FALSE(SendAtCommandMode(com));
  ASSERT_EQ(com.OpenPort(), 0);
  EXPECT_FALSE(SendAtCommandMode(com));
  ASSERT_TRUE(com.StartTerminal({}, {}));

  // While the line takes nothing, keys typed before and after the frame wait around it.
  port.RefuseWrites(true);
  for (uint8_t key : {'a', 'b'}) ASSERT_TRUE(com.TerminalKey(key));
  EXPECT_TRUE(SendAtCommandMode(com));
  for (uint8_t key : {'c', 'd'}) ASSERT_TRUE(com.TerminalKey(key));
  // Only five places are left: the frame does not go out in part.
  for (int i = 4 + 6; i < 995; ++i) ASSERT_TRUE(com.TerminalKey('x'));
  EXPECT_FALSE(SendAtCommandMode(com));
  port.RefuseWrites(false);
  const std::string expected = "ab" + frame + "cd" + std::string(985, 'x');
  for (int i = 0; i < 200 && port.Written().size() < expected.size(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(port.Written(), expected);
  {
    std::lock_guard<std::mutex> lock(simPort.DeviceLock());
    EXPECT_TRUE(device.AtCommandMode());
  }
  com.ClosePort();
  EXPECT_TRUE(feedback.Messages.empty());
}

TEST(TerminalEnd, TheThreadHasLeftThePortBeforeItCloses) {
  // The port is closed by ClosePort or when the port state ends (the program closing).
  for (const bool byClosePort : {true, false}) {
    SCOPED_TRACE(byClosePort ? "ClosePort" : "end of the port state");
    test::RecordingFeedback feedback;
    sim::SimDevice device{SystemClock()};
    sim::SimPort simPort{device, SystemClock()};
    test::RecordingPort port{simPort};
    auto com = std::make_unique<ComPort>(port, feedback);
    ASSERT_EQ(com->OpenPort(), 0);
    ASSERT_TRUE(com->StartTerminal({}, {}));
    // From here the thread sits in a read that a premature Close would meet.
    port.HoldReads();
    ASSERT_TRUE(port.WaitForHeldRead());
    if (byClosePort)
      com->ClosePort();
    else
      com.reset();
    EXPECT_GE(port.Closes(), 1);
    EXPECT_EQ(port.CallsUnderWayAtClose(), 0);
    EXPECT_EQ(port.CallsAfterClose(), 0);
    EXPECT_FALSE(simPort.IsOpen());
  }
}

}  // namespace
}  // namespace zv
