// Programming and reading the simulated transmitter over a pseudo-terminal paced at 115200,
// 57600 and 9600 baud, through the real serial port layer. Prints each run's time as a ratio to
// the time its bytes need on the wire, and to that time plus the pauses the protocol prescribes
// (2 ms after each request before its answer is awaited). At 115200 it also programs with the
// written segment read back and compared, and with that and a backup of the device read and
// saved before writing, and prints those times as ratios to programming alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "link/com_port.h"
#include "link/device_commands.h"
#include "link/posix_serial_port.h"
#include "model/set_defaults.h"
#include "support/counting_port.h"
#include "support/served_pty.h"

namespace {

using namespace zv;

constexpr double kAnswerPauseSeconds = 0.002;

class PrintingFeedback : public Feedback {
 public:
  MessageAnswer Message(const std::string& text, const std::string&, MessageIcon, MessageButtons) override {
    Last = text;
    return MessageAnswer::Ok;
  }
  std::string Last;
};

double Report(const char* what, uint32_t baud, test::CountingPort& port, const std::function<int()>& run,
              double* elapsed = nullptr) {
  port.Bytes = port.Frames = 0;
  auto start = std::chrono::steady_clock::now();
  int result = run();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (elapsed) *elapsed = seconds;
  double wire = double(port.Bytes) * 10.0 / baud;
  double pauses = double(port.Frames) * kAnswerPauseSeconds;
  std::printf("%6u %-12s result %d: %6zu bytes in %4zu frames, %.3f s; wire %.3f s, ratio %.3f; "
              "wire + pauses %.3f s, ratio %.3f\n",
              baud, what, result, port.Bytes, port.Frames, seconds, wire, seconds / wire, wire + pauses,
              seconds / (wire + pauses));
  return seconds / (wire + pauses);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Median times over that of programming alone.
struct ExtraRatios {
  double Verified = 0, BackedUpAndVerified = 0;
};

// The median ratios (programming, reading) of `runs` runs at one speed of the list; with
// `extra`, also the ratios of verified and of backed-up and verified programming.
std::pair<double, double> RunAt(uint32_t baud, int baudIndex, int runs, ExtraRatios* extra = nullptr) {
  sim::SimSettings settings;
  settings.Password = "1234";
  sim::SimDevice device(SystemClock(), settings);
  const test::ServedPty served(device, baud);
  setenv("ZV_COM1", served.Path().c_str(), 1);

  PosixSerialPort posix;
  test::CountingPort counting(posix);
  PrintingFeedback feedback;
  ComPort port(counting, feedback);
  port.BaudIndex = baudIndex;
  DefaultsFile defaults("ZavIved.ini");

  // The delivered defaults (events, SMS texts, interval tables, reactions) and eight
  // destinations with three phones each.
  Configuration c;
  SetDefaults(c, defaults);
  for (int d = 0; d < kMaxDestinations; ++d) {
    DestinationRec dest;
    dest.Name = "Dest " + std::to_string(d);
    for (int p = 0; p < 3; ++p) {
      PhoneRec phone;
      phone.Name = "Phone " + std::to_string(p);
      phone.Dial = "8495123456" + std::to_string(p);
      dest.Phones.push_back(phone);
    }
    c.DestinationList.push_back(dest);
  }
  c.General.Params(param::VoiceMessageCount) = 1;
  std::vector<double> programming, reading, plainSeconds, verifiedSeconds, backedUpSeconds;
  ProgramOptions verified;
  verified.Verify = true;
  char backups[] = "/tmp/zv-bench-backups-XXXXXX";
  if (!mkdtemp(backups)) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  ProgramOptions backedUp = verified;
  backedUp.BackupFolder = backups;
  backedUp.Defaults = &defaults;
  for (int run = 0; run < runs; ++run) {
    double seconds = 0;
    programming.push_back(Report("programming", baud, counting, [&] { return ProgramDeviceCommand(port, "1234", c); },
                                 &seconds));
    plainSeconds.push_back(seconds);
    reading.push_back(Report("reading", baud, counting, [&] { return ReadDeviceCommand(port, "1234", c, defaults); }));
    if (!extra) continue;
    Report("verified", baud, counting, [&] { return ProgramDeviceCommand(port, "1234", c, verified); }, &seconds);
    verifiedSeconds.push_back(seconds);
    Report("backup+ver.", baud, counting, [&] { return ProgramDeviceCommand(port, "1234", c, backedUp); }, &seconds);
    backedUpSeconds.push_back(seconds);
  }
  if (extra) {
    extra->Verified = Median(verifiedSeconds) / Median(plainSeconds);
    extra->BackedUpAndVerified = Median(backedUpSeconds) / Median(plainSeconds);
  }
  std::filesystem::remove_all(backups);
  if (!feedback.Last.empty()) std::printf("last message: %s\n", feedback.Last.c_str());
  return {Median(programming), Median(reading)};
}

}  // namespace

int main() {
  struct Speed {
    uint32_t Baud;
    int Item;  // of the speed list
    int Runs;
  };
  const Speed speeds[] = {{115200, 7, 5}, {57600, 6, 5}, {9600, 2, 3}};
  std::pair<double, double> medians[3];
  ExtraRatios extra;
  for (int i = 0; i < 3; ++i)
    medians[i] = RunAt(speeds[i].Baud, speeds[i].Item, speeds[i].Runs, i == 0 ? &extra : nullptr);
  std::printf("median ratio to wire time plus prescribed pauses:\n");
  for (int i = 0; i < 3; ++i)
    std::printf("%6u baud: programming %.3f, reading %.3f\n", speeds[i].Baud, medians[i].first,
                medians[i].second);
  std::printf("115200 baud: programming with --verify / programming, median time ratio %.3f (target <= 1.5)\n",
              extra.Verified);
  std::printf("115200 baud: programming with a backup and --verify / programming, median time ratio %.3f "
              "(expected about 1.8)\n",
              extra.BackedUpAndVerified);
  return 0;
}
