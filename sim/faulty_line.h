#pragma once
// A serial line to a SimDevice in the same process that behaves like a long, noisy cable: bytes
// take their wire time at the opened speed, the device answers after a short turn-around, and
// a share of the frames in each direction is disturbed (bytes dropped or corrupted, a frame cut
// short, an answer lost after the device acted, an answer that comes near the time-out), or the
// device stops hearing anything after a number of frames. Everything runs on a Clock, so that
// with a fake clock the waits cost no real time; with the same seed a run is the same run.
//
// Reads follow the time-out rules of SerialPort exactly, against the arrival times of the
// bytes. Purge drops only what has arrived: an answer still on the wire arrives afterwards,
// as it does on a real line.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/serial_port.h"
#include "sim/sim_device.h"

namespace zv::sim {

enum class LineFault {
  DropByte,     // one byte of the frame never arrives
  CorruptByte,  // one byte arrives changed
  CutShort,     // the frame stops part-way; the rest never comes
  LostAnswer,   // the device acted on the request, its answer never arrives (answers only)
  SlowAnswer,   // the answer starts late, near the answer time-out (answers only)
};
inline constexpr int kLineFaultKinds = 5;
const char* LineFaultName(LineFault fault);

struct LinePlan {
  // Share of the frames disturbed, the same in each direction (0 … 1).
  double Rate = 0;
  // What a disturbed frame suffers, one picked at random for each; empty: nothing.
  std::vector<LineFault> Kinds;
  // After this many request frames the device hears nothing more (-1: never).
  int DeadAfterRequests = -1;
  // The delay of a slow answer, drawn from this range.
  uint32_t SlowMinMs = 70, SlowMaxMs = 140;
  uint64_t Seed = 1;
  // Faults for given frames, beside the drawn ones: the request numbered k (from 1 since the
  // plan was set), and the answer to it.
  std::map<int, LineFault> Requests, Answers;
};

// What the line did to the frames of the current plan.
struct LineCounts {
  int Requests = 0, Answers = 0;
  int Disturbed[kLineFaultKinds] = {};
  int Unheard = 0;  // requests the dead device did not hear
  int DisturbedTotal() const;
};

class FaultyLine final : public SerialPort {
 public:
  FaultyLine(SimDevice& device, Clock& clock) : device_(device), clock_(clock) {}

  // A new plan starts with an empty line and fresh counts.
  void SetPlan(const LinePlan& plan);
  const LineCounts& Counts() const { return counts_; }

  PortOpenResult Open(const std::string& name, const LineSettings& settings,
                      std::string& why) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  void Purge() override;
  size_t Write(const uint8_t* data, size_t count) override;
  size_t Read(uint8_t* data, size_t count) override;
  void SetTimeouts(const PortTimeouts& timeouts) override { timeouts_ = timeouts; }
  bool QueryCts(bool& cts) override;

  uint32_t OpenedBaud() const { return baud_; }
  // The device's turn-around: from the last request byte to the first answer byte.
  static constexpr uint64_t kTurnAroundUs = 1000;

 private:
  struct Arrival {
    uint64_t AtUs;
    uint8_t Byte;
  };
  uint64_t NowUs() const { return clock_.NowMs() * 1000; }
  uint64_t ByteUs() const;
  // The fault for the current request or its answer, if any.
  std::optional<LineFault> FaultFor(bool answer);
  LineFault PickFault(bool answer);
  // Applies a fault to a frame in place; false when the whole frame is lost.
  bool Disturb(std::vector<uint8_t>& frame, LineFault fault);
  // Puts the device's new output on the line, leaving the device at `departUs` at the earliest.
  void TakeDeviceOutput(uint64_t departUs);

  SimDevice& device_;
  Clock& clock_;
  LinePlan plan_;
  LineCounts counts_;
  std::mt19937_64 random_;
  PortTimeouts timeouts_;
  uint32_t baud_ = 0;
  bool open_ = false;
  std::deque<Arrival> inbound_;  // answer bytes in arrival order, taken from the front
  uint64_t inboundFreeUs_ = 0;   // when the device's side of the line is free again
};

}  // namespace zv::sim
