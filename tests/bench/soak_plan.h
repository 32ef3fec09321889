#pragma once
// The fault plan of one soak run, drawn from the run's own seed: the operation, the kind of
// fault, the share of frames disturbed, the line speed and the fault's details. The same seed
// always gives the same plan, and in-process on a fake clock the same run.
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "sim/faulty_line.h"
#include "sim/sim_boot_loader.h"

namespace zv::soak {

enum class Op { WindowProgram, WindowRead, WindowRestart, CliProgram, CliRead, Firmware };
inline constexpr int kOps = 6;
// The window's "Сравнить" joins the mix as one more Op once the programming page has it,
// judged as a reading (the differences shown equal those of a clean run, or an error).

inline const char* OpName(Op op) {
  static const char* names[kOps] = {"window-program", "window-read", "window-restart",
                                    "cli-program",    "cli-read",    "loader-firmware"};
  return names[int(op)];
}

enum class Kind {
  DroppedByte, CorruptedByte, CutShort, LostAnswer, SlowAnswer, DeadDevice, Mixed,
  // the boot loader's own faults, for firmware runs
  BootLost, BootCorrupt, BootWrongAck, BootMisalignedAck, BootLateAck, BootSlowErase,
  BootSilent, BootNoFinish, BootNoise,
};
inline constexpr int kKinds = 16;
inline constexpr int kLineKinds = 7;  // the kinds before BootLost

inline const char* KindName(Kind kind) {
  static const char* names[kKinds] = {
      "dropped-byte", "corrupted-byte", "cut-short",     "lost-answer",   "slow-answer",
      "dead-device",  "mixed",          "boot-lost",     "boot-corrupt",  "boot-wrong-ack",
      "boot-misaligned-ack", "boot-late-ack", "boot-slow-erase", "boot-silent", "boot-no-finish",
      "boot-noise"};
  return names[int(kind)];
}

// Kinds whose runs the share of disturbed frames decides: not a device that falls silent, nor
// a boot loader that stops answering or never answers the finish.
inline bool RateDriven(Kind kind) {
  return kind != Kind::DeadDevice && kind != Kind::BootSilent && kind != Kind::BootNoFinish &&
         kind != Kind::BootSlowErase;
}

inline constexpr std::array<double, 3> kRates = {0.01, 0.05, 0.20};
inline const std::vector<std::string>& Bauds() {
  static const std::vector<std::string> bauds = {"2400",  "4800",  "9600",  "19200",
                                                 "28800", "38400", "57600", "115200"};
  return bauds;
}

struct RunPlan {
  uint64_t Seed = 0;
  Op Operation = Op::WindowProgram;
  Kind Fault = Kind::Mixed;
  double Rate = 0;
  int BaudIndex = 7;  // into Bauds(); a firmware run always goes at 115200
  sim::LinePlan Line;
  sim::BootFaults Boot;

  bool Clean() const { return Line.Kinds.empty() && Line.DeadAfterRequests < 0 && !BootDisturbed(); }
  bool BootDisturbed() const {
    return Boot.LoseAnswers || Boot.CorruptAnswers || Boot.WrongAddressAcks || Boot.MisalignedAcks ||
           Boot.LateAcks || Boot.EraseMs || Boot.SilentAfterBlocks >= 0 || Boot.NoFinishAnswer ||
           Boot.NoisyAnswers;
  }
  std::string Describe() const {
    char text[200];
    std::snprintf(text, sizeof text, "seed %016llx %-15s %-19s %2.0f%% %6s baud",
                  static_cast<unsigned long long>(Seed), OpName(Operation), KindName(Fault),
                  Rate * 100, Bauds()[size_t(BaudIndex)].c_str());
    std::string out = text;
    if (Line.DeadAfterRequests >= 0) out += " dead after " + std::to_string(Line.DeadAfterRequests) + " requests";
    return out;
  }
};

// The requests a clean run of the operation sends, about: where a dead device may fall silent.
inline int TypicalRequests(Op op, int firmwareBlocks) {
  switch (op) {
    case Op::WindowProgram:
    case Op::CliProgram: return 110;
    case Op::WindowRead:
    case Op::CliRead: return 30;
    case Op::WindowRestart: return 2;
    case Op::Firmware: return firmwareBlocks + 2;
  }
  return 1;
}

// `rate` below 0: drawn from kRates. `ops`: the operations to draw from.
inline RunPlan MakePlan(uint64_t seed, double rate, const std::vector<Op>& ops, int firmwareBlocks) {
  std::mt19937_64 random(seed);
  auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
  RunPlan plan;
  plan.Seed = seed;
  plan.Operation = ops[pick(ops.size())];
  const bool firmware = plan.Operation == Op::Firmware;
  plan.Fault = Kind(pick(firmware ? kKinds : kLineKinds));
  plan.Rate = rate >= 0 ? rate : kRates[pick(kRates.size())];
  plan.BaudIndex = firmware ? 7 : int(pick(Bauds().size()));
  plan.Line.Seed = random();
  plan.Line.Rate = plan.Rate;
  using sim::LineFault;
  switch (plan.Fault) {
    case Kind::DroppedByte: plan.Line.Kinds = {LineFault::DropByte}; break;
    case Kind::CorruptedByte: plan.Line.Kinds = {LineFault::CorruptByte}; break;
    case Kind::CutShort: plan.Line.Kinds = {LineFault::CutShort}; break;
    case Kind::LostAnswer: plan.Line.Kinds = {LineFault::LostAnswer}; break;
    case Kind::SlowAnswer: plan.Line.Kinds = {LineFault::SlowAnswer}; break;
    case Kind::DeadDevice:
      plan.Line.DeadAfterRequests = int(pick(size_t(TypicalRequests(plan.Operation, firmwareBlocks))));
      break;
    case Kind::Mixed:
      plan.Line.Kinds = {LineFault::DropByte, LineFault::CorruptByte, LineFault::CutShort,
                         LineFault::LostAnswer, LineFault::SlowAnswer};
      break;
    default:
      break;
  }
  // Boot faults hit the given share of the run's answers, at least one.
  const int hits = std::max(1, std::binomial_distribution<int>(firmwareBlocks, plan.Rate)(random));
  sim::BootFaults& boot = plan.Boot;
  switch (plan.Fault) {
    case Kind::BootLost: boot.LoseAnswers = hits; break;
    case Kind::BootCorrupt: boot.CorruptAnswers = hits; break;
    case Kind::BootWrongAck: boot.WrongAddressAcks = hits; break;
    case Kind::BootMisalignedAck: boot.MisalignedAcks = hits; break;
    case Kind::BootLateAck:
      boot.LateAcks = hits;
      boot.LateAckMs = uint32_t(50 + pick(200));
      break;
    case Kind::BootSlowErase: boot.EraseMs = uint32_t(200 + pick(200)); break;
    case Kind::BootSilent: boot.SilentAfterBlocks = int(pick(size_t(firmwareBlocks))); break;
    case Kind::BootNoFinish: boot.NoFinishAnswer = true; break;
    case Kind::BootNoise: boot.NoisyAnswers = hits; break;
    default: break;
  }
  return plan;
}

// The plan of a clean run of the same operation at the same speed.
inline RunPlan CleanPlan(const RunPlan& plan) {
  RunPlan clean;
  clean.Seed = plan.Seed;
  clean.Operation = plan.Operation;
  clean.BaudIndex = plan.BaudIndex;
  return clean;
}

}  // namespace zv::soak
