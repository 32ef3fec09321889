#pragma once
// The voice chip behind VoiceControl: power, status, device ID, erase/record/play over rows that
// advance with time, global erase, and command errors on demand.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/clock.h"

namespace zv::sim {

// One operation the chip was told (status reads are left out): its name ("power-up", "stop",
// "reset", "clear", "device-id", "global-erase", "apc2", "play", "record", "erase"), its rows
// for play, record and erase, and the value written to APC2.
struct VoiceChipOp {
  std::string Name;
  int Start = -1, End = -1;
  int Apc2 = -1;
  // "erase 38..1215", "apc2 0x4C0", "stop".
  std::string Text() const;
  bool operator==(const VoiceChipOp&) const = default;
};

class SimVoiceChip {
 public:
  explicit SimVoiceChip(Clock& clock) : clock_(clock) {}

  // Chip operation bytes after the first (count) byte of a VoiceControl request. The answer
  // data: status (bit 0x01 command error, 0x04 powered up, 0x10 operation finished, bits 5-7
  // the row's low bits), the row's high bits, and the device ID for "read device ID".
  std::array<uint8_t, 3> Execute(const uint8_t* data, size_t count);
  // Powers down and forgets the running operation (the device restarted).
  void Reset();

  uint8_t DeviceId = 0xC0;
  uint32_t RowMs = 125;     // time per row while recording or playing
  int CommandErrors = 0;    // the next N operations fail with the command-error bit
  // Faults: power up is taken without an error but the chip never reports power; erase, record,
  // play and global erase never finish; the status read after N more reads shows a command
  // error (-1: never).
  bool NeverPowers = false;
  bool NeverFinishes = false;
  int ErrorAfterStatusReads = -1;
  // Every operation, in order; Trace (when set) also gets each one's text as it happens.
  std::vector<VoiceChipOp> Log;
  std::function<void(const std::string&)> Trace;
  uint16_t Apc2 = 0;

  int LastRow() const;
  int Recordings = 0, Playbacks = 0, GlobalErases = 0;

 private:
  enum class Operation { None, Play, Record, Erase, GlobalErase };
  void Advance();
  void Note(VoiceChipOp op);
  void Start(Operation op, int start, int end, uint32_t rowMs);
  uint8_t Status();

  Clock& clock_;
  bool powered_ = false, finished_ = false, commandError_ = false;
  Operation op_ = Operation::None;
  int start_ = 0, end_ = 0, row_ = 0;
  uint32_t opRowMs_ = 125;
  uint64_t startedAt_ = 0;
};

}  // namespace zv::sim
