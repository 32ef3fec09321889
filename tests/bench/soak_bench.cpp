// Soak: N device operations against the simulated transmitter, each on a line with its own
// random, seeded fault plan (dropped, corrupted or cut bytes, answers lost after the device
// acted, slow answers near the time-out, a device that falls silent, speeds 2400 … 115200, and
// the boot loader's own faults), through the window's programming page, the command line and
// the loader's firmware run. Every run is judged against a clean run of the same operation:
// it passes with the clean result, or fails with an error message, leaving nothing behind that
// reads back as success with other data. Anything else is a failure; the harness prints the
// counts and the seed of every failure and ends with 1 when there is one.
//
//   soak_bench N SEED [--rate PERCENT] [--only OPERATION] [--quiet]
//   soak_bench --replay RUNSEED      one run again, from the seed printed for it
#include <QApplication>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <thread>

#include "soak_faces.h"
#include "support/firmware_files.h"
#include "support/gui_app_folder.h"

namespace {

using namespace zv;
using namespace zv::soak;

// The first two verdicts are acceptable and the other four are failures. The order must match the
// names in VerdictName and the six columns Tally prints.
enum class Verdict { Passed, FailedSafely, Silent, Unreported, LeftLocked, NotRecovered };
// Sizes the name table and every Tally row, so it has to equal the number of Verdict values.
constexpr int kVerdicts = 6;
const char* VerdictName(Verdict v) {
  static const char* names[kVerdicts] = {"passed", "failed-safely", "SILENT-CORRUPTION",
                                         "UNREPORTED", "WINDOW-LEFT-LOCKED", "NOT-RECOVERED"};
  return names[int(v)];
}
bool IsFailure(Verdict v) { return v != Verdict::Passed && v != Verdict::FailedSafely; }

// Why is the reason for the verdict, followed by the run's message. It is the bare message when no
// reason was given.
struct Judged {
  Verdict Result;
  std::string Why;
};

// --- watchdog and crash report: the seed of the run in progress -------------------------------

std::atomic<uint64_t> runningSeed{0};
// Set just before each run and reset to 0 right after it. The watchdog thread reads it to time
// only the run in progress.
std::atomic<int64_t> runStartedMs{0};  // 0 between runs

// Uses the steady clock, so changes to the wall clock cannot trigger or hide a hang.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Prints the seed of the run in progress to stderr. It then restores the default handler and
// raises the signal again, so the process still ends by that signal.
void OnCrash(int signal) {
  char text[160];
  const int n = std::snprintf(text, sizeof text, "\nCRASH (signal %d) in the run of seed %016llx\n", signal,
                              static_cast<unsigned long long>(runningSeed.load()));
  if (n > 0) (void)!::write(2, text, size_t(n));
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A run longer than 60 s ends the process with status 3. That keeps hangs apart from status 1
// (failures) and status 2 (usage or setup errors).
void StartWatchdog() {
  for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) ::signal(s, OnCrash);
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const int64_t started = runStartedMs.load();
      if (started != 0 && SteadyMs() - started > 60'000) {
        std::fprintf(stderr, "\nHANG: the run of seed %016llx is past 60 s\n",
                     static_cast<unsigned long long>(runningSeed.load()));
        std::fflush(stdout);
        // _Exit skips destructors and exit handlers, so stdout is flushed first to keep the lines
        // already printed.
        std::_Exit(3);
      }
    }
  }).detach();
}

// Mixes a 64-bit value so that SEED + 0, SEED + 1, and so on give run seeds with no visible
// relation between them.
uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// --- what the runs are judged against ---------------------------------------------------------

Configuration ProgrammedConfiguration(const DefaultsFile& defaults) {
  Configuration c;
  SetDefaults(c, defaults);
  c.OwnNumber = "79161234567";
  c.SmsCenterNumber = "79168999100";
  return c;
}

// Ninety-six boot blocks of a fixed byte pattern, so every run and its clean reference program the
// same image.
std::vector<uint8_t> FirmwareBytes() {
  std::vector<uint8_t> bytes(96 * kBootBlockSize);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 131 + (i >> 6));
  // the escaped values and an all-0xFF block, which needs no sending
  bytes[5] = 0xDA;
  bytes[6] = 0x52;
  bytes[7] = 0xAD;
  std::fill(bytes.begin() + 10 * kBootBlockSize, bytes.begin() + 11 * kBootBlockSize, 0xFF);
  return bytes;
}

class Soak {
 public:
  Soak(const std::string& defaultsPath)
      : defaultsPath_(defaultsPath), defaults_(defaultsPath) {}

  // Must succeed before Run. The settings and firmware files are written first because the CLI and
  // firmware faces are built with their paths. The memory that readings read comes from a clean
  // CLI programming. The window is started last, on that memory.
  bool Prepare() {
    std::string error;
    Configuration c = ProgrammedConfiguration(defaults_);
    const std::string settings = dir_.File("programmed.dat");
    if (!SaveSettingsFile(c, settings, error)) return Fail("cannot save the configuration: " + error);
    const std::vector<uint8_t> fw = FirmwareBytes();
    firmwareBlocks_ = 0;
    // Counts the blocks holding any byte other than 0xFF; the all-0xFF block 10 is not counted.
    // The count goes to MakePlan.
    for (size_t at = 0; at < fw.size(); at += kBootBlockSize)
      firmwareBlocks_ += std::any_of(fw.begin() + long(at), fw.begin() + long(at + kBootBlockSize),
                                     [](uint8_t b) { return b != 0xFF; });
    firmwarePath_ = dir_.Write("firmware.hex", test::HexOf(uint16_t(kProgramStart), fw));

    test::FakeClock clock;
    // The memory of a freshly made device with the password: every programming run starts from it.
    oldMemory_ = sim::SimDevice(clock, sim::WithPassword(kPassword)).Memory();
    cli_ = std::make_unique<CliFace>(defaultsPath_, settings);
    firmware_ = std::make_unique<FirmwareFace>(firmwarePath_);

    // The device that readings read: programmed over a clean line.
    RunPlan clean;
    clean.Operation = Op::CliProgram;
    const RunResult programmed = cli_->Run(clean, oldMemory_);
    if (!programmed.Success) return Fail("a clean programming failed: " + programmed.Message);
    readMemory_ = programmed.Memory;
    // The clean reading of the untouched device, so that a failed programming that left the old
    // configuration is accepted.
    oldRead_ = CleanRead(oldMemory_, defaults_);

    window_ = std::make_unique<WindowFace>();
    if (!window_->Start(readMemory_)) return Fail("the window did not start or read the device");
    return true;
  }

  int FirmwareBlocks() const { return firmwareBlocks_; }

  Judged Run(const RunPlan& plan) {
    switch (plan.Operation) {
      case Op::WindowProgram:
      case Op::CliProgram: return Programming(plan);
      case Op::WindowRead:
      case Op::CliRead: return Reading(plan);
      case Op::WindowRestart: return Restart(plan);
      case Op::Firmware: return Firmware(plan);
    }
    // Reached only when the operation holds a value outside the enumerators.
    return {Verdict::Unreported, "unknown operation"};
  }

 private:
  bool Fail(const std::string& why) {
    std::fprintf(stderr, "soak: %s\n", why.c_str());
    return false;
  }

  // Window operations go to the window face and all others to the CLI face. Firmware runs do not
  // pass through here.
  RunResult Execute(const RunPlan& plan, const std::vector<uint8_t>& memory) {
    const bool window = plan.Operation == Op::WindowProgram || plan.Operation == Op::WindowRead ||
                        plan.Operation == Op::WindowRestart;
    return window ? window_->Run(plan, memory) : cli_->Run(plan, memory);
  }

  // Programming writes the time of programming (to the minute): the clean run it is judged
  // against is one made in the same minute.
  struct Programmed {
    std::vector<uint8_t> Memory;
    std::string Read;
  };
  // Results are cached per operation and minute, as in "cli-program <stamp>". The first run in
  // each new minute pays for one extra clean run. A failing clean run ends the process with status
  // 2, because nothing could be judged against it.
  const Programmed& CleanProgramming(const RunPlan& plan) {
    const std::string key = std::string(OpName(plan.Operation)) + " " + FormatStamp(LocalNow());
    auto found = programmed_.find(key);
    if (found != programmed_.end()) return found->second;
    const RunResult clean = Execute(CleanPlan(plan), oldMemory_);
    if (!clean.Success || clean.Error) {
      std::fprintf(stderr, "soak: a clean %s failed: %s\n", OpName(plan.Operation), clean.Message.c_str());
      std::exit(2);
    }
    return programmed_[key] = {clean.Memory, CleanRead(clean.Memory, defaults_)};
  }

  Judged Programming(const RunPlan& plan) {
    // Clean references are taken before and after the run, because the minute may change while it
    // lasts. Both references stay valid after the second lookup, since std::map does not move its
    // elements on insertion.
    const Programmed& before = CleanProgramming(plan);
    const RunResult r = Execute(plan, oldMemory_);
    const Programmed& after = CleanProgramming(plan);
    if (r.Success && !r.Error) {
      if (r.Memory == before.Memory || r.Memory == after.Memory) return Checked(r, Verdict::Passed);
      return Checked(r, Verdict::Silent, "reported programmed, the device holds other data");
    }
    // A run that neither succeeded nor reported an error counts as unreported.
    if (!r.Error) return Checked(r, Verdict::Unreported, "ended without a message");
    // A failed programming may leave the old or the new configuration, or one that does not
    // read back; never one that reads back as success with other data.
    if (r.Memory == oldMemory_ || r.Memory == before.Memory || r.Memory == after.Memory)
      return Checked(r, Verdict::FailedSafely);
    // The memory matches none of the known images, so it is read back over a clean line. An empty
    // reading means the memory does not read back as a configuration, which counts as safe.
    const std::string read = CleanRead(r.Memory, defaults_);
    if (read.empty() || read == oldRead_ || read == before.Read || read == after.Read)
      return Checked(r, Verdict::FailedSafely);
    return Checked(r, Verdict::Silent, "failed, but the device reads back other data as success");
  }

  Judged Reading(const RunPlan& plan) {
    // One clean reading per operation, indexed by int(Op). It is made on the first run of that
    // operation; an empty string means it has not been made yet.
    std::string& clean = cleanRead_[int(plan.Operation)];
    if (clean.empty()) {
      const RunResult r = Execute(CleanPlan(plan), readMemory_);
      if (!r.Success || r.Error) {
        std::fprintf(stderr, "soak: a clean %s failed: %s\n", OpName(plan.Operation), r.Message.c_str());
        std::exit(2);
      }
      clean = r.ReadBack;
    }
    const RunResult r = Execute(plan, readMemory_);
    // Reading must leave the memory untouched, whatever the outcome, so this is checked before
    // success.
    if (r.Memory != readMemory_) return Checked(r, Verdict::Silent, "reading changed the device's memory");
    if (r.Success && !r.Error)
      return r.ReadBack == clean ? Checked(r, Verdict::Passed)
                                 : Checked(r, Verdict::Silent, "reported read, other configuration");
    if (!r.Error) return Checked(r, Verdict::Unreported, "ended without a message");
    // A failed reading must keep the result from before, not replace it with partial data.
    if (!r.ReadBackKept) return Checked(r, Verdict::Silent, "a failed reading changed the result");
    return Checked(r, Verdict::FailedSafely);
  }

  Judged Restart(const RunPlan& plan) {
    const RunResult r = Execute(plan, readMemory_);
    if (r.Memory != readMemory_) return Checked(r, Verdict::Silent, "restart changed the device's memory");
    if (r.Success && !r.Error) return Checked(r, Verdict::Passed);
    if (!r.Error) return Checked(r, Verdict::Unreported, "ended without a message");
    return Checked(r, Verdict::FailedSafely);
  }

  // Each firmware run gets a fresh device and fake clock. The clean image is taken once, from the
  // first call.
  Judged Firmware(const RunPlan& plan) {
    if (cleanFirmware_.empty()) {
      test::FakeClock clock;
      sim::SimDevice device(clock);
      const RunResult r = firmware_->Run(CleanPlan(plan), clock, device);
      if (!r.Success || r.Error) {
        std::fprintf(stderr, "soak: a clean firmware run failed: %s\n", r.Message.c_str());
        std::exit(2);
      }
      cleanFirmware_ = r.Memory;
    }
    test::FakeClock clock;
    sim::SimDevice device(clock);
    const RunResult r = firmware_->Run(plan, clock, device);
    if (r.Success && !r.Error)
      return r.Memory == cleanFirmware_ ? Checked(r, Verdict::Passed)
                                        : Checked(r, Verdict::Silent, "reported programmed, partial image");
    if (!r.Error) return Checked(r, Verdict::Unreported, "ended without a message");
    // The device must take the next run as if nothing had happened.
    const RunResult again = firmware_->Run(CleanPlan(plan), clock, device);
    if (!again.Success || again.Memory != cleanFirmware_)
      return {Verdict::NotRecovered, "the next clean run: " + again.Message};
    return Checked(r, Verdict::FailedSafely);
  }

  // A run that would count as passed or failed-safely but left the window unusable becomes
  // LeftLocked. Runs already judged as failures keep their own verdict.
  static Judged Checked(const RunResult& r, Verdict v, const std::string& why = {}) {
    if (!r.WindowUsable && !IsFailure(v)) return {Verdict::LeftLocked, "pages, menus or buttons stay disabled"};
    return {v, why.empty() ? r.Message : why + " (" + r.Message + ")"};
  }

  std::string defaultsPath_;
  DefaultsFile defaults_;
  test::TempDir dir_;
  std::string firmwarePath_;
  int firmwareBlocks_ = 0;
  std::vector<uint8_t> oldMemory_, readMemory_, cleanFirmware_;
  std::string oldRead_;
  // Grows by one entry per programming operation and minute in which it runs.
  std::map<std::string, Programmed> programmed_;
  std::string cleanRead_[kOps];
  std::unique_ptr<CliFace> cli_;
  std::unique_ptr<FirmwareFace> firmware_;
  std::unique_ptr<WindowFace> window_;
};

// --- counting ----------------------------------------------------------------------------------

struct Tally {
  std::map<std::string, std::array<int, kVerdicts>> Rows;
  // A new row starts with all counts at zero, because operator[] value-initializes the array.
  void Add(const std::string& row, Verdict v) { ++Rows[row][size_t(v)]; }
  void Print(const char* title) const {
    std::printf("\n%-22s %6s %7s %13s %7s %10s %7s %11s\n", title, "runs", "passed", "failed-safely",
                "silent", "unreported", "locked", "unrecovered");
    for (const auto& [row, counts] : Rows) {
      int runs = 0;
      for (int n : counts) runs += n;
      std::printf("%-22s %6d %7d %13d %7d %10d %7d %11d\n", row.c_str(), runs, counts[0], counts[1],
                  counts[2], counts[3], counts[4], counts[5]);
    }
  }
};

struct Options {
  long Runs = 0;
  uint64_t Seed = 0;
  // Stays -1 when --rate is absent; it is passed to MakePlan as it stands.
  double Rate = -1;
  std::vector<Op> Ops;
  bool Quiet = false;
  bool Replay = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quiet") {
      o.Quiet = true;
    } else if (a == "--rate" && i + 1 < argc) {
      // Turns a percentage into a fraction: "--rate 5" gives 0.05.
      o.Rate = std::atof(argv[++i]) / 100;
    } else if (a == "--only" && i + 1 < argc) {
      const std::string name = argv[++i];
      bool known = false;
      for (int op = 0; op < kOps; ++op)
        if (name == OpName(Op(op)) || std::string(OpName(Op(op))).rfind(name, 0) == 0) {
          o.Ops.push_back(Op(op));
          known = true;
        }
      if (!known) return false;
    } else if (a == "--replay" && i + 1 < argc) {
      o.Replay = true;
      o.Runs = 1;
      // The replay seed is read as hex, the form in which run seeds are printed.
      o.Seed = std::strtoull(argv[++i], nullptr, 16);
    } else {
      positional.push_back(a);
    }
  }
  if (!o.Replay) {
    if (positional.size() != 2) return false;
    o.Runs = std::atol(positional[0].c_str());
    // Base 0 accepts decimal, hex with 0x, or octal with a leading 0.
    o.Seed = std::strtoull(positional[1].c_str(), nullptr, 0);
    if (o.Runs <= 0) return false;
  }
  // Without --only, every operation takes part.
  if (o.Ops.empty())
    for (int op = 0; op < kOps; ++op) o.Ops.push_back(Op(op));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: soak_bench N SEED [--rate PERCENT] [--only OPERATION] [--quiet]\n"
                 "       soak_bench --replay RUNSEED\n"
                 "operations: window-program window-read window-restart cli-program cli-read "
                 "loader-firmware (a prefix such as 'window' takes all that start with it)\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartWatchdog();

  Soak soak(test::DeliveredDefaultsFile().toStdString());
  // Setup errors end the process with status 2 before any run starts.
  if (!soak.Prepare()) return 2;

  Tally byOperation, byKind, byRate, byRateDriven;
  std::vector<std::string> failures;
  const auto began = std::chrono::steady_clock::now();
  for (long i = 0; i < options.Runs; ++i) {
    // Run i uses SplitMix(SEED + i). With --replay, the given value is used directly as the run
    // seed.
    const uint64_t seed = options.Replay ? options.Seed : SplitMix(options.Seed + uint64_t(i));
    const RunPlan plan = MakePlan(seed, options.Rate, options.Ops, soak.FirmwareBlocks());
    // Both values are set before the run so the crash report and the hang check name this seed.
    // Resetting the start time to 0 stops the hang check between runs.
    runningSeed = seed;
    runStartedMs = SteadyMs();
    const Judged judged = soak.Run(plan);
    runStartedMs = 0;

    byOperation.Add(OpName(plan.Operation), judged.Result);
    byKind.Add(KindName(plan.Fault), judged.Result);
    char rate[16];
    // Labels such as "   5 %" group the runs by disturbed share, rounded to whole percent.
    std::snprintf(rate, sizeof rate, "%4.0f %%", plan.Rate * 100);
    byRate.Add(rate, judged.Result);
    // A further table holds only the fault kinds that RateDriven marks, so the effect of the share
    // can be seen without the other kinds.
    if (RateDriven(plan.Fault)) byRateDriven.Add(rate, judged.Result);
    const std::string line = plan.Describe() + ": " + VerdictName(judged.Result) +
                             (judged.Why.empty() ? "" : " — " + judged.Why);
    if (IsFailure(judged.Result)) failures.push_back(line);
    // With --quiet only failures are printed, still numbered by their run index from 1.
    if (!options.Quiet || IsFailure(judged.Result)) std::printf("%6ld %s\n", i + 1, line.c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  std::printf("\nsoak: %ld runs from seed %llu in %.1f s\n", options.Runs,
              static_cast<unsigned long long>(options.Seed), seconds);
  byOperation.Print("operation");
  byKind.Print("fault kind");
  byRate.Print("frames disturbed");
  byRateDriven.Print("(kinds the share rules)");
  std::printf("\n%zu failures\n", failures.size());
  for (const std::string& f : failures) std::printf("  %s\n", f.c_str());
  // Any failure makes the exit status 1.
  return failures.empty() ? 0 : 1;
}
