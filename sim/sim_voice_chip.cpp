/*
 * Simulates the voice chip. Execute logs each command other than a status read through Note,
 * applies injected faults, changes state and answers with Status. Play, record and erase only
 * store a start time and a row range. Advance runs before every command and status read, derives
 * the current row from the elapsed clock time and ends the operation at its end row, counting it.
 */
#include "sim/sim_voice_chip.h"

#include <algorithm>

#include <cstdio>

#include "link/voice_chip.h"

namespace zv::sim {
namespace {

constexpr uint8_t kPowerUp = 0x01, kStop = 0x02, kReset = 0x03, kClearInterrupt = 0x04,
                  kReadStatus = 0x05, kDeviceId = 0x09, kGlobalErase = 0x43, kWriteApc2 = 0x65,
                  kSetPlay = 0x80, kSetRecord = 0x81, kSetErase = 0x82;

}  // namespace

std::string VoiceChipOp::Text() const {
  std::string text = Name;
  // Negative Start or Apc2 marks a field that is not set, so "stop" stays a bare name.
  if (Start >= 0) text += " " + std::to_string(Start) + ".." + std::to_string(End);
  if (Apc2 >= 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, " 0x%X", unsigned(Apc2));
    text += hex;
  }
  return text;
}

int SimVoiceChip::LastRow() const { return VoiceLastRow(DeviceId); }

void SimVoiceChip::Note(VoiceChipOp op) {
  if (Trace) Trace(op.Text());
  Log.push_back(std::move(op));
}

void SimVoiceChip::Reset() {
  powered_ = finished_ = commandError_ = false;
  op_ = Operation::None;
}

void SimVoiceChip::Start(Operation op, int start, int end, uint32_t rowMs) {
  op_ = op;
  start_ = row_ = start;
  end_ = end;
  // A row time of zero, as erase gets when RowMs is below 16, becomes 1 ms, so Advance never
  // divides by zero.
  opRowMs_ = rowMs ? rowMs : 1;
  startedAt_ = clock_.NowMs();
  finished_ = false;
}

void SimVoiceChip::Advance() {
  if (op_ == Operation::None) return;
  // Start 10 and end 20 at 125 ms per row give row 14 after 500 ms.
  const uint64_t rows = (clock_.NowMs() - startedAt_) / opRowMs_;
  // A chip that never finishes stays one row short of the end.
  const int last = NeverFinishes ? std::max(start_, end_ - 1) : end_;
  row_ = int(std::min<uint64_t>(uint64_t(start_) + rows, uint64_t(last)));
  if (!NeverFinishes && row_ >= end_) {
    if (op_ == Operation::Record) ++Recordings;
    if (op_ == Operation::Play) ++Playbacks;
    // A finished erase adds to no counter.
    if (op_ == Operation::GlobalErase) ++GlobalErases;
    op_ = Operation::None;
    finished_ = true;
  }
}

uint8_t SimVoiceChip::Status() {
  Advance();
  // Row 1215 gives 0xE0 here plus the flags, and Execute sends 151 as the second byte.
  uint8_t status = uint8_t((row_ & 7) << 5);
  if (commandError_) status |= 0x01;
  if (powered_) status |= 0x04;
  if (finished_) status |= 0x10;
  return status;
}

std::array<uint8_t, 3> SimVoiceChip::Execute(const uint8_t* data, size_t count) {
  uint8_t third = 0;
  // An empty request reads as command 0: "unknown", with a command error.
  const uint8_t command = count ? data[0] : 0;
  Advance();
  if (command != kReadStatus) {
    VoiceChipOp op;
    switch (command) {
      case kPowerUp: op.Name = "power-up"; break;
      case kStop: op.Name = "stop"; break;
      case kReset: op.Name = "reset"; break;
      case kClearInterrupt: op.Name = "clear"; break;
      case kDeviceId: op.Name = "device-id"; break;
      case kGlobalErase: op.Name = "global-erase"; break;
      case kWriteApc2:
        op.Name = "apc2";
        if (count >= 3) op.Apc2 = data[1] | data[2] << 8;
        break;
      case kSetPlay: op.Name = "play"; break;
      case kSetRecord: op.Name = "record"; break;
      case kSetErase: op.Name = "erase"; break;
      default: op.Name = "unknown"; break;
    }
    if ((command == kSetPlay || command == kSetRecord || command == kSetErase) && count >= 7) {
      // Rows are read from data[2..5], low byte first; they are logged even when the command then
      // fails.
      op.Start = data[2] | data[3] << 8;
      op.End = data[4] | data[5] << 8;
    }
    Note(std::move(op));
  } else if (ErrorAfterStatusReads >= 0 && ErrorAfterStatusReads-- == 0) {
    commandError_ = true;
  }
  // Status, device ID, reset and clear never fail, so the error can still be read and cleared.
  // Each other command uses one CommandErrors and changes nothing else.
  const bool failsOnDemand = command != kReadStatus && command != kDeviceId &&
                             command != kReset && command != kClearInterrupt && CommandErrors > 0;
  if (failsOnDemand) {
    --CommandErrors;
    commandError_ = true;
  } else {
    auto rowsOf = [&](int& s, int& e) {
      if (count < 7) return false;
      s = data[2] | data[3] << 8;
      e = data[4] | data[5] << 8;
      return s <= e && e <= LastRow();
    };
    switch (command) {
      case kPowerUp: powered_ = !NeverPowers; break;
      case kStop:
        // Stopping an erase or a global erase counts nothing.
        if (op_ != Operation::None) {
          if (op_ == Operation::Record) ++Recordings;
          if (op_ == Operation::Play) ++Playbacks;
          op_ = Operation::None;
          finished_ = true;
        }
        break;
      case kReset: Reset(); break;
      case kClearInterrupt: finished_ = commandError_ = false; break;
      case kReadStatus: break;
      case kDeviceId: third = DeviceId; break;
      case kWriteApc2:
        if (count >= 3) Apc2 = uint16_t(data[1] | data[2] << 8);
        break;
      case kGlobalErase:
        if (!powered_ || op_ != Operation::None)
          commandError_ = true;
        else
          Start(Operation::GlobalErase, 0, 8, RowMs);
        break;
      case kSetPlay:
      case kSetRecord:
      case kSetErase: {
        int s = 0, e = 0;
        // A new operation needs power and an idle chip; otherwise only the error bit is set.
        if (!powered_ || op_ != Operation::None || !rowsOf(s, e)) {
          commandError_ = true;
          break;
        }
        // Erasing runs sixteen times faster than sound.
        if (command == kSetErase)
          Start(Operation::Erase, s, e, RowMs / 16);
        else
          Start(command == kSetPlay ? Operation::Play : Operation::Record, s, e, RowMs);
        break;
      }
      default: commandError_ = true; break;
    }
  }
  // Status advances again, so the answer shows the state after the command.
  const uint8_t status = Status();
  return {status, uint8_t(row_ >> 3), third};
}

}  // namespace zv::sim
