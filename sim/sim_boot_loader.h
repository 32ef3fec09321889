#pragma once
// The device's boot loader: frames 0xDA L command parameters CRC (answers start with 0xAD),
// 0x52 escaping, the ones' complement of CRC-16/XMODEM; erase, write a 64-byte block
// (acknowledged by its address) and finish. Its program memory behaves like flash: a write can
// only clear bits, so a block written over unerased data fails and is not acknowledged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/clock.h"
#include "sim/held_output.h"

namespace zv::sim {

// Faults of the boot loader's answers. Counts apply to the next N answers of their kind.
struct BootFaults {
  int LoseAnswers = 0;       // no answer at all
  int CorruptAnswers = 0;    // the answer with a wrong CRC
  int WrongAddressAcks = 0;  // a block acknowledged with the next block's address
  int MisalignedAcks = 0;    // a block acknowledged with an address off the 64-byte grid
  int LateAcks = 0;          // block acknowledgements held back by LateAckMs
  uint32_t LateAckMs = 150;
  uint32_t EraseMs = 0;      // the erase answer comes this long after the request
  int SilentAfterBlocks = -1;  // after N written blocks nothing more is answered (-1: never)
  bool NoFinishAnswer = false;
  int NoisyAnswers = 0;      // a stray 0xAD and junk before the answer
};

class SimBootLoader {
 public:
  static constexpr uint32_t kProgramStart = 0x0400, kProgramEnd = 0xA000;  // 1024 … 40959

  explicit SimBootLoader(Clock& clock) : clock_(clock), program_(kProgramEnd, 0xFF) {}

  // Feeds one line byte; a raw 0xDA always starts a new frame. A complete frame with a good CRC
  // is carried out and answered into `out` (or held back); a bad one is counted and ignored.
  void Receive(uint8_t byte, std::vector<uint8_t>& out);
  bool InFrame() const { return inFrame_; }
  // Moves held-back answers that are due to `out`.
  void Release(std::vector<uint8_t>& out) { held_.Release(clock_.NowMs(), out); }

  BootFaults Faults;
  // When set, every received frame is kept as it came over the wire (escaped, 0xDA first).
  bool KeepTrace = false;
  std::vector<std::vector<uint8_t>> Trace;

  const std::vector<uint8_t>& Program() const { return program_; }
  int Erases = 0, Blocks = 0, Finishes = 0, BadFrames = 0, FailedWrites = 0;

 private:
  void Carry(const std::vector<uint8_t>& frame, std::vector<uint8_t>& out);
  void Answer(uint8_t command, const std::vector<uint8_t>& params, std::vector<uint8_t>& out,
              uint32_t delayMs = 0);

  Clock& clock_;
  std::vector<uint8_t> program_;
  std::vector<uint8_t> frame_, wire_;
  bool inFrame_ = false, escaped_ = false;
  HeldOutput held_;
};

}  // namespace zv::sim
