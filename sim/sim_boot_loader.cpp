/*
 * Decodes boot-loader request frames byte by byte, checks their CRC and carries out erase, 64-byte
 * block write and finish against an in-memory program image. Receive unescapes and assembles a
 * frame, and Carry checks and executes it. Answer applies the answer faults, then either appends
 * the answer to the caller's output or parks it in held_ until Release moves it out once the clock
 * reaches its time.
 */
#include "sim/sim_boot_loader.h"

#include <algorithm>

#include "loader/boot_protocol.h"

namespace zv::sim {

void SimBootLoader::Receive(uint8_t byte, std::vector<uint8_t>& out) {
  // A start byte restarts assembly even in the middle of a frame, discarding whatever was
  // collected.
  if (byte == kBootRequestStart) {
    frame_.assign(1, byte);
    wire_.assign(1, byte);
    inFrame_ = true;
    escaped_ = false;
    return;
  }
  if (!inFrame_) return;
  if (KeepTrace) wire_.push_back(byte);
  if (escaped_) {
    byte ^= kBootEscape;
    escaped_ = false;
  } else if (byte == kBootEscape) {
    escaped_ = true;
    return;
  }
  frame_.push_back(byte);
  // The length byte counts parameters only: start, length, command, L parameters and two CRC bytes
  // make L+5, so a write (L=67) completes at 72 unescaped bytes.
  if (frame_.size() >= 2 && frame_.size() == size_t(frame_[1]) + 5) {
    inFrame_ = false;
    if (KeepTrace) Trace.push_back(wire_);
    Carry(frame_, out);
  }
}

void SimBootLoader::Carry(const std::vector<uint8_t>& frame, std::vector<uint8_t>& out) {
  const size_t body = frame.size() - 2;
  const uint16_t sent = uint16_t(frame[body] << 8 | frame[body + 1]);
  // The CRC covers everything before its two bytes, start byte included, and is sent complemented,
  // high byte first.
  if (uint16_t(~BootCrc(frame.data(), body)) != sent) {
    ++BadFrames;
    return;
  }
  const uint8_t command = frame[2];
  const uint8_t* params = frame.data() + 3;
  const size_t length = frame[1];
  // Checked after the CRC, so damaged frames still count as BadFrames while the loader stays
  // silent.
  if (Faults.SilentAfterBlocks >= 0 && Blocks >= Faults.SilentAfterBlocks) return;
  switch (command) {
    case kBootErase:
      std::fill(program_.begin() + kProgramStart, program_.end(), 0xFF);
      ++Erases;
      Answer(kBootErase, {}, out, Faults.EraseMs);
      break;
    case kBootWrite: {
      if (length != 67) return;
      const uint32_t address = uint32_t(params[0]) << 16 | params[1] << 8 | params[2];
      // A rejected block gets no answer. Example: 0x9FC0 is the last block accepted, since
      // 0x9FC0+64 equals kProgramEnd; 0x0410 is refused as 1040 % 64 is 16.
      if (address < kProgramStart || address + 64 > kProgramEnd || address % 64) return;
      // Flash only clears bits: data over unerased bytes does not take.
      uint8_t* target = program_.data() + address;
      for (int i = 0; i < 64; ++i) {
        if ((target[i] & params[3 + i]) != params[3 + i]) {
          ++FailedWrites;
          return;
        }
      }
      std::copy(params + 3, params + 67, target);
      ++Blocks;
      uint32_t acknowledged = address;
      // One address fault per acknowledgement, the wrong-address one first; a block just below
      // kProgramEnd is acknowledged as kProgramStart.
      if (Faults.WrongAddressAcks > 0) {
        --Faults.WrongAddressAcks;
        acknowledged = address + 64 < kProgramEnd ? address + 64 : kProgramStart;
      } else if (Faults.MisalignedAcks > 0) {
        --Faults.MisalignedAcks;
        acknowledged = address + 1;
      }
      uint32_t delay = 0;
      if (Faults.LateAcks > 0) {
        --Faults.LateAcks;
        delay = Faults.LateAckMs;
      }
      Answer(kBootWrite,
             {uint8_t(acknowledged >> 16), uint8_t(acknowledged >> 8), uint8_t(acknowledged)}, out,
             delay);
      break;
    }
    case kBootFinish:
      ++Finishes;
      if (!Faults.NoFinishAnswer) Answer(kBootFinish, {}, out);
      break;
    default:
      break;
  }
}

void SimBootLoader::Answer(uint8_t command, const std::vector<uint8_t>& params,
                           std::vector<uint8_t>& out, uint32_t delayMs) {
  // A lost answer consumes none of the other answer faults.
  if (Faults.LoseAnswers > 0) {
    --Faults.LoseAnswers;
    return;
  }
  std::vector<uint8_t> wire;
  if (Faults.NoisyAnswers > 0) {
    --Faults.NoisyAnswers;
    wire = {0xAD, 0x05, 0x21, 0x13};  // a frame that never completes: the next 0xAD ends it
  }
  std::vector<uint8_t> frame = BuildBootFrame(kBootAnswerStart, command, params);
  if (Faults.CorruptAnswers > 0) {
    --Faults.CorruptAnswers;
    frame.back() = uint8_t(frame.back() == 0x11 ? 0x22 : 0x11);  // never 0x52, 0xAD or 0xDA
  }
  wire.insert(wire.end(), frame.begin(), frame.end());
  if (delayMs)
    held_.Hold(clock_.NowMs() + delayMs, std::move(wire));
  else
    out.insert(out.end(), wire.begin(), wire.end());
}

}  // namespace zv::sim
