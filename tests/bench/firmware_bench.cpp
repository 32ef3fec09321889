// Flashes a full image (624 blocks, 0x0400 to 0x9FFF) into the simulated transmitter over a
// pseudo-terminal paced at 115200 baud, through the real serial port layer. Prints the time
// from the erase answer to the finish answer as a ratio to the wire time of every frame and
// answer in between (escapes included). The loader polls the line every millisecond.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "link/posix_serial_port.h"
#include "loader/firmware_run.h"
#include "support/counting_port.h"
#include "support/firmware_files.h"
#include "support/served_pty.h"

namespace {

using namespace zv;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kBaud = 115200;

// The erase has been answered when the progress maximum is set.
class TimingView : public LoaderView {
 public:
  explicit TimingView(test::CountingPort& port) : port_(port) {}
  void SetProgressMax(int) override {
    port_.Counting = true;
    EraseAnswered = Clock::now();
  }
  Clock::time_point EraseAnswered;

 private:
  test::CountingPort& port_;
};

// The finish has been answered when the success message comes.
class TimingFeedback : public Feedback {
 public:
  MessageAnswer Message(const std::string& text, const std::string&, MessageIcon, MessageButtons) override {
    FinishAnswered = Clock::now();
    Last = text;
    return MessageAnswer::Ok;
  }
  Clock::time_point FinishAnswered;
  std::string Last;
};

// Every byte value, escapes included, in the proportion firmware has them.
std::string FullImageHex() {
  std::vector<uint8_t> bytes(kProgramEnd - kProgramStart);
  for (uint32_t address = kProgramStart; address < kProgramEnd; ++address)
    bytes[address - kProgramStart] = uint8_t(address * 131 + ((address & ~31u) >> 6));
  return test::HexOf(uint16_t(kProgramStart), bytes);
}

double RunOnce(const std::string& path) {
  sim::SimDevice device(SystemClock());
  std::optional<test::ServedPty> served(std::in_place, device, kBaud);

  PosixSerialPort posix;
  test::CountingPort counting(posix);
  counting.Counting = false;  // from the erase answer on
  TimingFeedback feedback;
  ComPort port(counting, feedback);
  port.PortPath = served->Path();
  port.LoaderFastBaud = true;
  TimingView view(counting);
  FirmwareRun run(port, view);
  FirmwareRunSettings settings;
  settings.Path = path;
  const FirmwareRunResult result = run.Run(settings);
  served.reset();
  if (result != FirmwareRunResult::Programmed) {
    std::fprintf(stderr, "the run failed: %s\n", feedback.Last.c_str());
    std::exit(1);
  }
  const double seconds = std::chrono::duration<double>(feedback.FinishAnswered - view.EraseAnswered).count();
  const double wire = double(counting.Bytes) * 10.0 / kBaud;
  std::printf("%d blocks: %zu bytes, %.3f s; wire %.3f s, ratio %.3f\n", run.Blocks(), counting.Bytes,
              seconds, wire, seconds / wire);
  return seconds / wire;
}

}  // namespace

int main() {
  const std::string path = "firmware_bench.hex";
  std::ofstream(path, std::ios::binary) << FullImageHex();
  std::vector<double> ratios;
  for (int i = 0; i < 3; ++i) ratios.push_back(RunOnce(path));
  std::remove(path.c_str());
  std::sort(ratios.begin(), ratios.end());
  // On a busy machine every wake-up of the loader and of the simulator may come late: the best
  // run shows the loader's own overhead, the median what the machine allowed.
  std::printf("ratio to wire time at %u baud: best %.3f, median %.3f (target 1.15 at most)\n", kBaud,
              ratios[0], ratios[1]);
  return 0;
}
