// How much room the answer wait leaves on slow lines. Programs the simulated transmitter over a
// pseudo-terminal paced at each speed, through the real serial port layer, and watches every
// request: the time from the end of its wire time (when the write returns) to the arrival of
// the answer's header, and the margin, the time the header read still had left under its
// time-outs when the header came. Prints per speed the smallest margin, the longest time to the
// header and how many requests had to be repeated (each repeat is a margin that ran out).
//   answer_margin_bench [RUNS]                          2400, 4800 and 115200 in this process,
//                                                       each also against a device that answers
//                                                       60 character times after the request
//   answer_margin_bench RUNS PORT BAUD PASSWORD         another device, e.g. virel-sim --baud
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "link/device_commands.h"
#include "link/posix_serial_port.h"
#include "model/set_defaults.h"
#include "support/forwarding_port.h"
#include "support/served_pty.h"

namespace {

using namespace zv;
using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Times the first read after each write: the header read of the answer.
class AnswerTimingPort : public test::ForwardingPort {
 public:
  using ForwardingPort::ForwardingPort;
  void SetTimeouts(const PortTimeouts& t) override {
    timeouts_ = t;
    ForwardingPort::SetTimeouts(t);
  }
  size_t Write(const uint8_t* d, size_t n) override {
    const std::vector<uint8_t> frame(d, d + n);
    if (frame == lastFrame_) ++Repeats;
    lastFrame_ = frame;
    ++Requests;
    const size_t w = ForwardingPort::Write(d, n);
    wroteAt_ = Clock::now();
    headerPending_ = true;
    return w;
  }
  size_t Read(uint8_t* d, size_t n) override {
    const Clock::time_point start = Clock::now();
    const size_t r = ForwardingPort::Read(d, n);
    if (!headerPending_) return r;
    headerPending_ = false;
    if (r < n) return r;
    const Clock::time_point came = Clock::now();
    const double limitMs = double(timeouts_.ReadTotalMultiplier) * double(n) + timeouts_.ReadTotalConstant;
    SmallestMarginMs = std::min(SmallestMarginMs, limitMs - MsBetween(start, came));
    LongestToHeaderMs = std::max(LongestToHeaderMs, MsBetween(wroteAt_, came));
    return r;
  }

  size_t Requests = 0, Repeats = 0;
  double SmallestMarginMs = 1e9, LongestToHeaderMs = 0;

 private:
  PortTimeouts timeouts_;
  std::vector<uint8_t> lastFrame_;
  Clock::time_point wroteAt_;
  bool headerPending_ = false;
};

class QuietFeedback : public Feedback {
 public:
  MessageAnswer Message(const std::string& text, const std::string&, MessageIcon, MessageButtons) override {
    Last = text;
    return MessageAnswer::Ok;
  }
  std::string Last;
};

int BaudItem(uint32_t baud) {
  const auto& items = BaudListItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == std::to_string(baud)) return int(i);
  std::fprintf(stderr, "%u is not a speed of the list\n", baud);
  std::exit(2);
}

void ProgramAt(const std::string& path, uint32_t baud, const std::string& password, int runs) {
  PosixSerialPort posix;
  AnswerTimingPort timing(posix);
  QuietFeedback feedback;
  ComPort port(timing, feedback);
  port.PortPath = path;
  port.BaudIndex = BaudItem(baud);
  Configuration c;
  SetDefaults(c, DefaultsFile("ZavIved.ini"));
  int failed = 0;
  for (int run = 0; run < runs; ++run)
    if (ProgramDeviceCommand(port, password, c) != 0) ++failed;
  std::printf("%6u baud: %d programming runs, %d failed; %zu requests, %zu repeated; time to the "
              "answer header at most %.1f ms; smallest margin %.1f ms\n",
              baud, runs, failed, timing.Requests, timing.Repeats, timing.LongestToHeaderMs,
              timing.SmallestMarginMs);
  if (failed) std::printf("        last message: %s\n", feedback.Last.c_str());
}

void SimulatedAt(uint32_t baud, uint32_t turnaroundChars, int runs) {
  sim::SimSettings settings;
  settings.Password = "1234";
  sim::SimDevice device(SystemClock(), settings);
  const test::ServedPty served(device, baud, turnaroundChars);
  std::printf("turnaround %2u characters: ", turnaroundChars);
  ProgramAt(served.Path(), baud, "1234", runs);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
  if (argc == 5) {
    ProgramAt(argv[2], uint32_t(std::atoi(argv[3])), argv[4], runs);
    return 0;
  }
  for (uint32_t turnaround : {0u, 60u})
    for (uint32_t baud : {2400u, 4800u, 115200u}) SimulatedAt(baud, turnaround, runs);
  return 0;
}
