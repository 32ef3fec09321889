// The device link over a real pseudo-terminal: the POSIX port against the simulated transmitter
// served in a thread, and the virel-sim program itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "link/com_port.h"
#include "link/device_protocol.h"
#include "link/posix_serial_port.h"
#include "sim/pty_server.h"
#include "sim/sim_device.h"
#include "support/child_process.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

using Bytes = std::vector<uint8_t>;

// Fixture that serves the simulated device over a pseudo-terminal from a second thread, while the
// test thread talks to it through the POSIX port. Members are built in declaration order, so
// device exists before the server that takes it, and port exists before com.
class PtyLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Open(error)) << error;
    // Serve keeps running until stop turns true, which only TearDown sets.
    serving = std::thread([this] { server.Serve(stop); });
    ::setenv("ZV_COM2", server.Path().c_str(), 1);
    // PortIndex 1 together with ZV_COM2 is how these tests point the port at the server's
    // terminal; the second-open test reaches the same terminal by the name COM2.
    com.PortIndex = 1;
  }
  // The port is closed first, then the thread is stopped and joined; a std::thread still joinable
  // at destruction calls std::terminate.
  void TearDown() override {
    com.ClosePort();
    stop = true;
    serving.join();
  }
  DeviceLink Link() { return LinkOf(com); }
  template <typename F>
  void WithDevice(F f) {
    // The serving thread works on device under this same lock, so faults are set and logs are read
    // only while holding it.
    std::lock_guard<std::mutex> lock(server.DeviceLock());
    f(device);
  }

  // "2468" is the password every access test below relies on.
  sim::SimDevice device{SystemClock(), sim::WithPassword("2468")};
  sim::PtyServer server{device};
  std::atomic<bool> stop{false};
  std::thread serving;
  PosixSerialPort port;
  test::RecordingFeedback feedback;
  ComPort com{port, feedback};
  // One answer buffer, reused by each read of a test.
  Answer answer;
};

TEST_F(PtyLinkTest, AccessWithTheRightAndAWrongPassword) {
  ASSERT_EQ(com.OpenPort(), 0);
  EXPECT_FALSE(TakeAccess(Link(), "1357"));
  EXPECT_EQ(feedback.LastText(), "TakeAccess: неверный пароль или ошибка доступа");
  EXPECT_TRUE(TakeAccess(Link(), "2468"));
  // The right password adds no message, so the one from the wrong try is still the only one.
  EXPECT_EQ(feedback.Messages.size(), 1u);
}

TEST_F(PtyLinkTest, WrittenMemoryReadsBack) {
  ASSERT_EQ(com.OpenPort(), 0);
  ASSERT_TRUE(TakeAccess(Link(), "2468"));
  Bytes bytes(120);
  // Values run 255 down to 136, so no two bytes are equal and any shift would show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(255 - i);
  for (size_t at = 0; at < bytes.size(); at += kWriteChunk) {
    // Every chunk is kWriteChunk long except the last, which takes the remainder of the 120 bytes.
    const uint8_t count = uint8_t(std::min(kWriteChunk, bytes.size() - at));
    ASSERT_EQ(WriteEeprom(Link(), uint16_t(0x0A00 + at), bytes.data() + at, count), kDeviceOk);
  }
  ASSERT_EQ(ReadEeprom(Link(), 0x0A00, 120, answer), kDeviceOk);
  // The data starts at offset 5 of the answer, so 120 bytes end at offset 125.
  EXPECT_EQ(Bytes(answer.begin() + 5, answer.begin() + 125), bytes);
  EXPECT_TRUE(feedback.Messages.empty()) << feedback.LastText();
}

TEST_F(PtyLinkTest, RestartEndsWithCommandDone) {
  // RestartDevice is given the port closed and leaves it closed.
  EXPECT_EQ(RestartDevice(com, "2468"), 0);
  EXPECT_EQ(feedback.LastText(), "Команда выполнена");
  EXPECT_FALSE(com.IsOpen());
  WithDevice([](sim::SimDevice& d) { EXPECT_EQ(d.Restarts, 1); });
}

TEST_F(PtyLinkTest, LostAndBusyAnswersAreRetriedOverTheRealPort) {
  WithDevice([](sim::SimDevice& d) {
    d.Faults.LoseAnswers = 2;
    d.Faults.BusyAnswers = 2;
    d.Faults.CorruptSums = 1;
  });
  ASSERT_EQ(com.OpenPort(), 0);
  EXPECT_EQ(ReadEeprom(Link(), 0x0800, 86, answer), kDeviceOk);
  EXPECT_TRUE(feedback.Messages.empty()) << feedback.LastText();
  // A single read logged four times at the device, with no message, shows that the faults were
  // absorbed by repeating the request.
  WithDevice([](sim::SimDevice& d) { EXPECT_EQ(d.RequestLog.size(), 4u); });
}

TEST_F(PtyLinkTest, ASilentDeviceMeansNoLink) {
  // With the limit at 0, no frame is answered.
  WithDevice([](sim::SimDevice& d) { d.Faults.DeadAfterFrames = 0; });
  ASSERT_EQ(com.OpenPort(), 0);
  EXPECT_EQ(ReadEeprom(Link(), 0x0800, 10, answer), kDeviceNoLink);
  EXPECT_EQ(feedback.LastText(), "Отсутствие связи с устройством");
}

TEST_F(PtyLinkTest, ASecondOpenOfTheSamePortIsRefused) {
  ASSERT_EQ(com.OpenPort(), 0);
  PosixSerialPort other;
  std::string why;
  // A second port object is refused while com still holds the terminal, and it opens once com has
  // closed it.
  EXPECT_EQ(other.Open("COM2", {}, why), PortOpenResult::CannotOpen);
  EXPECT_NE(why.find("занят"), std::string::npos) << why;
  EXPECT_FALSE(other.IsOpen());
  com.ClosePort();
  EXPECT_EQ(other.Open("COM2", {}, why), PortOpenResult::Ok);
}

TEST_F(PtyLinkTest, EverySpeedOfTheListOpens) {
  for (size_t i = 0; i < BaudListItems().size(); ++i) {
    com.BaudIndex = int(i);
    // OpenPort is called again with the port still open, once for each speed of the list.
    EXPECT_EQ(com.OpenPort(), 0) << BaudListItems()[i] << ": " << feedback.LastText();
  }
}

// A pseudo-terminal takes a write at once; the port still returns only when the bytes would
// have left the line at its speed, so that the answer's time-out starts after the request.
TEST_F(PtyLinkTest, AWriteLastsTheWireTimeOfItsBytes) {
  // At ten bits a character, 48 bytes at 2400 baud take 48·10/2400 = 200 ms, and 96 bytes at 9600
  // take 96·10/9600 = 100 ms.
  for (const auto& [item, bytes, wireMs] : {std::tuple{0, 48, 200}, {2, 96, 100}}) {  // 2400, 9600
    com.BaudIndex = item;
    ASSERT_EQ(com.OpenPort(), 0);
    const Bytes request(size_t(bytes), 0x55);  // not a frame: the device ignores it
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Write(request.data(), request.size()), request.size());
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(wireMs))
        << BaudListItems()[size_t(item)];
    com.ClosePort();
  }
}

// A device that starts its answer only once the line has been silent for 60 character times:
// 5 ms at 115200, but 125 ms at 4800 and 250 ms at 2400. On a slow line it gets the room it has
// at 115200, so every request is answered at the first try.
class SlowDeviceTest : public PtyLinkTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // Set before the base SetUp starts the serving thread, so the thread never reads these fields
    // while they are being written.
    server.PaceBaud = uint32_t(GetParam());
    server.TurnaroundChars = 60;
    PtyLinkTest::SetUp();
    const auto& items = BaudListItems();
    // The list holds speeds as text, so the parameter is turned into a string to find its index.
    com.BaudIndex = int(std::find(items.begin(), items.end(), std::to_string(GetParam())) - items.begin());
  }
};

TEST_P(SlowDeviceTest, AnswersComeAtTheFirstTry) {
  ASSERT_EQ(com.OpenPort(), 0);
  ASSERT_EQ(com.BaudRate(), uint32_t(GetParam()));
  ASSERT_TRUE(TakeAccess(Link(), "2468"));
  Bytes bytes(4 * kWriteChunk);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  for (size_t at = 0; at < bytes.size(); at += kWriteChunk)
    ASSERT_EQ(WriteEeprom(Link(), uint16_t(0x0A00 + at), bytes.data() + at, uint8_t(kWriteChunk)), kDeviceOk);
  ASSERT_EQ(ReadEeprom(Link(), 0x0A00, uint8_t(kReadChunk), answer), kDeviceOk);
  EXPECT_EQ(Bytes(answer.begin() + 5, answer.begin() + 5 + kReadChunk), bytes);
  EXPECT_TRUE(feedback.Messages.empty()) << feedback.LastText();
  // Access, four chunk writes and one read make exactly six requests; any more would mean a
  // time-out fired and a request was repeated.
  WithDevice([](sim::SimDevice& d) { EXPECT_EQ(d.RequestLog.size(), 6u) << "requests were repeated"; });
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowDeviceTest, testing::Values(2400, 4800, 115200));

TEST_F(PtyLinkTest, TerminalCarriesTheModemTrafficWithoutCtsOnAPseudoTerminal) {
  ASSERT_EQ(com.OpenPort(), 0);
  std::mutex lock;
  std::condition_variable changed;
  std::string received;
  int ctsChanges = 0;
  // The first callback collects received bytes under lock and wakes the waiting test; the second
  // counts CTS changes.
  ASSERT_TRUE(com.StartTerminal(
      [&](const uint8_t* b, size_t n) {
        std::lock_guard<std::mutex> hold(lock);
        received.append(reinterpret_cast<const char*>(b), n);
        changed.notify_all();
      },
      [&](bool) { ++ctsChanges; }));
  SendAtCommandMode(port);
  for (char c : std::string("AT\r")) com.TerminalKey(uint8_t(c));
  std::unique_lock<std::mutex> hold(lock);
  EXPECT_TRUE(changed.wait_for(hold, std::chrono::seconds(10),
                               [&] { return received.find("OK\r\n") != std::string::npos; }));
  // The device echoes "AT\r" before its "\r\nOK\r\n".
  EXPECT_EQ(received, "AT\r\r\nOK\r\n");
  // The lock is released before closing, so a late receive callback can still take it while the
  // port shuts down.
  hold.unlock();
  com.ClosePort();
  EXPECT_EQ(ctsChanges, 0);  // the modem-status query fails on a pty: no change
}

TEST(PortOpen, AMissingPortIsReportedWithTheReason) {
  test::TempDir dir;
  ::setenv("ZV_COM5", dir.File("no-such-tty").c_str(), 1);
  test::RecordingFeedback feedback;
  PosixSerialPort port;
  ComPort com(port, feedback);
  com.PortIndex = 4;
  EXPECT_EQ(com.OpenPort(), 1);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  const std::string text = feedback.LastText();
  // rfind with position 0 only matches at the start, so this checks that the message begins with
  // the expected text.
  EXPECT_EQ(text.rfind("Не удаётся обнаружить COM5\nВозможно ресурс используется другой программой.", 0), 0u) << text;
  EXPECT_NE(text.find("такого устройства нет"), std::string::npos) << text;
  EXPECT_EQ(feedback.Messages[0].Caption, "Ошибка");
  EXPECT_FALSE(com.IsOpen());

  ::setenv("ZV_COM5", dir.Write("plain-file", "x").c_str(), 1);
  EXPECT_EQ(com.OpenPort(), 1);
  EXPECT_NE(feedback.LastText().find("не последовательный порт"), std::string::npos);
}

// virel-sim as its own process, reached through its --link and keeping --memory between runs.
test::BackgroundProcess StartSim(const std::vector<std::string>& args) {
  // BuiltProgram gives an empty path when the program is not built, and the spawn then fails,
  // which Started reports.
  return test::BackgroundProcess(test::BuiltProgram("virel-sim"), args);
}

TEST(VirelSim, ServesThroughItsLinkAndKeepsItsMemoryBetweenRuns) {
  test::TempDir dir;
  const std::string link = dir.File("com1"), memory = dir.File("device.mem");
  ::setenv("ZV_COM1", link.c_str(), 1);
  const std::vector<std::string> args{"--link", link, "--memory", memory, "--password-file",
                                      dir.Write("password", "777\n")};
  const uint8_t bytes[4] = {0xDE, 0xAD, 0xBE, 0xEF};
  {
    test::BackgroundProcess sim = StartSim(args);
    ASSERT_TRUE(sim.Started());
    // The link only appears once the program has set it up, so opening earlier would fail.
    ASSERT_TRUE(test::WaitForPath(link, true));
    test::RecordingFeedback feedback;
    PosixSerialPort port;
    ComPort com(port, feedback);
    ASSERT_EQ(com.OpenPort(), 0) << feedback.LastText();
    ASSERT_TRUE(TakeAccess(LinkOf(com), "777"));
    ASSERT_EQ(WriteEeprom(LinkOf(com), 0x0C00, bytes, 4), kDeviceOk);
    com.ClosePort();
    EXPECT_EQ(sim.Stop(), 0);
    // The link goes with the program.
    EXPECT_TRUE(test::WaitForPath(link, false));  // the link goes with the program
  }
  // 96·1024 = 98304 bytes of memory file, written out in full.
  ASSERT_EQ(std::filesystem::file_size(memory), 96u * 1024);
  // Masking with perms::all drops the set-id and sticky bits, leaving only owner read and write to
  // compare.
  EXPECT_EQ(std::filesystem::status(memory).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  test::BackgroundProcess again = StartSim(args);
  ASSERT_TRUE(again.Started());
  ASSERT_TRUE(test::WaitForPath(link, true));
  test::RecordingFeedback feedback;
  PosixSerialPort port;
  ComPort com(port, feedback);
  ASSERT_EQ(com.OpenPort(), 0) << feedback.LastText();
  Answer answer;
  // A new process reads back what the first one wrote, so the data must have come from the memory
  // file.
  ASSERT_EQ(ReadEeprom(LinkOf(com), 0x0C00, 4, answer), kDeviceOk);
  EXPECT_EQ(Bytes(answer.begin() + 5, answer.begin() + 9), Bytes(bytes, bytes + 4));
}

TEST(VirelSim, RefusesAMemorySizeItCannotHave) {
  // Each of the three sizes must end the program with exit code 2 and an error that names the
  // option.
  for (const char* size : {"-1", "0x7fffffffffff", "lots"}) {
    const test::ProcessResult run = test::RunProcess(test::BuiltProgram("virel-sim"), {"--memory-size", size});
    EXPECT_EQ(run.ExitCode, 2) << size;
    EXPECT_NE(run.Err.find("--memory-size"), std::string::npos) << run.Err;
  }
}

}  // namespace
}  // namespace zv
