// Programming and reading the simulated transmitter over a pseudo-terminal paced at 115200 baud,
// through the real serial port layer. Prints each run's time as a ratio to the time its bytes
// need on the wire, and to that time plus the pauses the protocol prescribes (2 ms before each
// answer is awaited).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "link/com_port.h"
#include "link/device_commands.h"
#include "link/posix_serial_port.h"
#include "sim/pty_server.h"

namespace {

using namespace zv;

constexpr uint32_t kBaud = 115200;
constexpr double kByteSeconds = 10.0 / kBaud;
constexpr double kAnswerPauseSeconds = 0.002;

// Counts the bytes and frames that pass.
class CountingPort : public SerialPort {
 public:
  explicit CountingPort(SerialPort& inner) : inner_(inner) {}
  PortOpenResult Open(const std::string& n, const LineSettings& s, std::string& why) override { return inner_.Open(n, s, why); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  void Purge() override { inner_.Purge(); }
  size_t Write(const uint8_t* d, size_t n) override {
    ++Frames;
    size_t w = inner_.Write(d, n);
    Bytes += w;
    return w;
  }
  size_t Read(uint8_t* d, size_t n) override {
    size_t r = inner_.Read(d, n);
    Bytes += r;
    return r;
  }
  void SetTimeouts(const PortTimeouts& t) override { inner_.SetTimeouts(t); }
  bool QueryCts(bool& cts) override { return inner_.QueryCts(cts); }
  size_t Bytes = 0, Frames = 0;

 private:
  SerialPort& inner_;
};

class PrintingFeedback : public Feedback {
 public:
  MessageAnswer Message(const std::string& text, const std::string&, MessageIcon, MessageButtons) override {
    Last = text;
    return MessageAnswer::Ok;
  }
  std::string Last;
};

void Report(const char* what, CountingPort& port, const std::function<int()>& run) {
  port.Bytes = port.Frames = 0;
  auto start = std::chrono::steady_clock::now();
  int result = run();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double wire = double(port.Bytes) * kByteSeconds;
  double pauses = double(port.Frames) * kAnswerPauseSeconds;
  std::printf("%-12s result %d: %6zu bytes in %4zu frames, %.3f s; wire %.3f s, ratio %.3f; "
              "wire + pauses %.3f s, ratio %.3f\n",
              what, result, port.Bytes, port.Frames, seconds, wire, seconds / wire, wire + pauses,
              seconds / (wire + pauses));
}

}  // namespace

int main() {
  sim::SimSettings settings;
  settings.Password = "1234";
  sim::SimDevice device(SystemClock(), settings);
  sim::PtyServer server(device);
  server.PaceBaud = kBaud;
  std::string error;
  if (!server.Open(error)) {
    std::fprintf(stderr, "no pseudo-terminal: %s\n", error.c_str());
    return 1;
  }
  std::atomic<bool> stop{false};
  std::thread serving([&] { server.Serve(stop); });
  setenv("ZV_COM1", server.Path().c_str(), 1);

  PosixSerialPort posix;
  CountingPort counting(posix);
  PrintingFeedback feedback;
  ComPort port(counting, feedback);
  DefaultsFile defaults("ZavIved.ini");

  Configuration c;
  c.GeneralEventCount = 0;
  c.IntervalTableList.resize(1);
  c.IntervalTableList[0].Count() = 1;
  c.IntervalTextList.resize(1);
  c.EventList.resize(16);
  for (int k = 0; k < kLoopCount; ++k) {
    c.General.Params(param::LoopMainSlot + k) = uint8_t(4 * k);
    c.General.Params(param::LoopSubSlot + k) = uint8_t(4 * k + 1);
  }
  c.General.Params(param::VoiceMessageCount) = 1;
  for (int run = 0; run < 3; ++run) {
    Report("programming", counting, [&] { return ProgramDeviceCommand(port, "1234", c); });
    Report("reading", counting, [&] { return ReadDeviceCommand(port, "1234", c, defaults); });
  }
  if (!feedback.Last.empty()) std::printf("last message: %s\n", feedback.Last.c_str());
  stop = true;
  serving.join();
  return 0;
}
