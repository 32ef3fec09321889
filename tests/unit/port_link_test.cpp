// The COM name rule, the port lists and the terminal thread (TComTransmit) over the in-memory
// port.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "link/com_port.h"
#include "link/device_protocol.h"
#include "link/port_names.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

TEST(PortNames, ComNamesMapToTtySUnlessTheEnvironmentSaysOtherwise) {
  ::unsetenv("ZV_COM1");
  ::unsetenv("ZV_COM8");
  EXPECT_EQ(ResolvePortPath("COM1"), "/dev/ttyS0");
  // Letter case of the name does not matter, and COMn maps to ttyS with n minus one.
  EXPECT_EQ(ResolvePortPath("com8"), "/dev/ttyS7");
  ::setenv("ZV_COM8", "/dev/ttyUSB0", 1);
  EXPECT_EQ(ResolvePortPath("COM8"), "/dev/ttyUSB0");
  ::setenv("ZV_COM8", "", 1);  // empty counts as not set
  EXPECT_EQ(ResolvePortPath("COM8"), "/dev/ttyS7");
  ::unsetenv("ZV_COM8");
  EXPECT_EQ(ResolvePortPath("/tmp/some/pty-link"), "/tmp/some/pty-link");
  // Only COM1 to COM8 are accepted, so index 0, index 9 and two-digit numbers give an empty
  // string, as do other names.
  for (const char* bad : {"COM0", "COM9", "COM10", "LPT1", "", "ttyS0"})
    EXPECT_EQ(ResolvePortPath(bad), "") << bad;
}

TEST(PortNames, ListsOfThePortsAndSpeeds) {
  // Eight entries, Com1 to Com8, the same range that ResolvePortPath accepts.
  EXPECT_EQ(PortListItems().size(), 8u);
  EXPECT_EQ(PortListItems().front(), "Com1");
  EXPECT_EQ(PortListItems().back(), "Com8");
  EXPECT_EQ(BaudListItems(), (std::vector<std::string>{"2400", "4800", "9600", "19200", "28800",
                                                       "38400", "57600", "115200"}));
  EXPECT_EQ(BaudListItems()[kDefaultBaudItem], "115200");
}

TEST(TerminalText, LineFeedsDroppedCarriageReturnsDoubled) {
  const uint8_t bytes[] = {'A', 'T', 0x0D, 0x0A, 'O', 'K', 0x0D, 0x0A};
  // LF bytes are dropped and each CR is written as CR LF, so the two CR LF pairs come out as two
  // "\r\n".
  EXPECT_EQ(TerminalDisplayText(bytes, sizeof bytes), "AT\r\nOK\r\n");
}

// Collects what the terminal thread hands over.
struct Received {
  // Guards every field below, because the callbacks run on the terminal thread while the test
  // reads on its own thread.
  std::mutex Lock;
  std::condition_variable Changed;
  std::string Bytes;
  std::vector<bool> Cts;
  std::vector<size_t> Chunks;

  bool WaitFor(const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(Lock);
    // Checks done under the lock after each notify. It returns false after ten seconds, so a hang
    // fails the test instead of blocking it.
    return Changed.wait_for(lock, std::chrono::seconds(10), done);
  }
};

class TerminalTest : public testing::Test {
 protected:
  // Opens the port first, then starts the terminal with two callbacks. One appends the received
  // bytes and records the size of each hand-over; the other records each CTS state. Both notify
  // only after updating.
  void Start() {
    ASSERT_EQ(com.OpenPort(), 0);
    ASSERT_TRUE(com.StartTerminal(
        [this](const uint8_t* b, size_t n) {
          std::lock_guard<std::mutex> lock(got.Lock);
          got.Bytes.append(reinterpret_cast<const char*>(b), n);
          got.Chunks.push_back(n);
          got.Changed.notify_all();
        },
        [this](bool cts) {
          std::lock_guard<std::mutex> lock(got.Lock);
          got.Cts.push_back(cts);
          got.Changed.notify_all();
        }));
  }
  void Type(const std::string& text) {
    for (char c : text) ASSERT_TRUE(com.TerminalKey(uint8_t(c)));
  }

  test::RecordingFeedback feedback;
  // Declaration order matters: port refers to device and com to port, and members are built in
  // order and destroyed in reverse.
  sim::SimDevice device{SystemClock()};
  sim::SimPort port{device, SystemClock()};
  ComPort com{port, feedback};
  Received got;
};

TEST_F(TerminalTest, TypedCommandsReachTheModemAndItsAnswersAndCtsComeBack) {
  Start();
  EXPECT_TRUE(com.TerminalOpen());
  // Read timeouts set while the terminal runs: total multiplier 1, total constant 0.
  EXPECT_EQ(port.Timeouts.ReadTotalMultiplier, 1u);
  EXPECT_EQ(port.Timeouts.ReadTotalConstant, 0u);
  SendAtCommandMode(port);
  EXPECT_TRUE(got.WaitFor([&] { return !got.Cts.empty(); }));
  Type("AT\r");
  EXPECT_TRUE(got.WaitFor([&] { return got.Bytes.find("OK") != std::string::npos; }));
  // The echoed command comes before the answer, and the bytes are handed over raw, without
  // TerminalDisplayText.
  EXPECT_EQ(got.Bytes, "AT\r\r\nOK\r\n");
  // Only one CTS state is reported for the whole exchange.
  EXPECT_EQ(got.Cts, std::vector<bool>{true});
  com.ClosePort();  // stops the thread before the port closes
  EXPECT_FALSE(com.TerminalOpen());
  EXPECT_FALSE(com.IsOpen());
}

TEST_F(TerminalTest, ALongBurstArrivesInSeveralHandOvers) {
  Start();
  SendAtCommandMode(port);
  const std::string line = "AT" + std::string(150, 'X') + "\r";  // echoed, then answered
  for (int i = 0; i < 10; ++i) {
    Type(line);
    // Each line of 153 characters must bring back at least its echo plus 9 more bytes, so after
    // line i + 1 at least (i + 1) × 162 bytes have arrived.
    EXPECT_TRUE(got.WaitFor([&] { return got.Bytes.size() >= (i + 1) * (line.size() + 9); }));
  }
  std::lock_guard<std::mutex> lock(got.Lock);
  // No single hand-over may exceed ComTransmit::kBufferSize, so a burst larger than that has to
  // arrive in several parts.
  for (size_t chunk : got.Chunks) EXPECT_LE(chunk, ComTransmit::kBufferSize);
}

TEST(TerminalBuffer, HoldsAtMostAThousandPendingCharacters) {
  // A port that never takes anything keeps every typed character pending.
  struct StuckPort : SerialPort {
    PortOpenResult Open(const std::string&, const LineSettings&, std::string&) override {
      return PortOpenResult::Ok;
    }
    void Close() override {}
    bool IsOpen() const override { return true; }
    void Purge() override {}
    // Write takes nothing, so every appended character stays pending.
    size_t Write(const uint8_t*, size_t) override { return 0; }
    size_t Read(uint8_t*, size_t) override { return 0; }
    void SetTimeouts(const PortTimeouts&) override {}
    bool QueryCts(bool&) override { return false; }
  } port;
  // Built directly with empty callbacks, so nothing is handed over.
  ComTransmit transmit(port, SystemClock(), {}, {});
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(transmit.Append('a'));
  // The 1001st character is refused and the pending count stays at 1000.
  EXPECT_FALSE(transmit.Append('b'));
  EXPECT_EQ(transmit.Pending(), 1000u);
  transmit.Stop();
}

}  // namespace
}  // namespace zv
