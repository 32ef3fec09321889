#pragma once
// The voice chip behind VoiceControl: power, status, device ID, erase/record/play over rows that
// advance with time, global erase, and command errors on demand.
#include <array>
#include <cstddef>
#include <cstdint>

#include "link/clock.h"

namespace zv::sim {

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
  uint16_t Apc2 = 0;

  int LastRow() const;
  int Recordings = 0, Playbacks = 0, GlobalErases = 0;

 private:
  enum class Operation { None, Play, Record, Erase, GlobalErase };
  void Advance();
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
