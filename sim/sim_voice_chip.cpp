#include "sim/sim_voice_chip.h"

#include <algorithm>

#include "sim/sim_memory_map.h"

namespace zv::sim {
namespace {

constexpr uint8_t kPowerUp = 0x01, kStop = 0x02, kReset = 0x03, kClearInterrupt = 0x04,
                  kReadStatus = 0x05, kDeviceId = 0x09, kGlobalErase = 0x43, kWriteApc2 = 0x65,
                  kSetPlay = 0x80, kSetRecord = 0x81, kSetErase = 0x82;

}  // namespace

int SimVoiceChip::LastRow() const { return VoiceLastRow(DeviceId); }

void SimVoiceChip::Reset() {
  powered_ = finished_ = commandError_ = false;
  op_ = Operation::None;
}

void SimVoiceChip::Start(Operation op, int start, int end, uint32_t rowMs) {
  op_ = op;
  start_ = row_ = start;
  end_ = end;
  opRowMs_ = rowMs ? rowMs : 1;
  startedAt_ = clock_.NowMs();
  finished_ = false;
}

void SimVoiceChip::Advance() {
  if (op_ == Operation::None) return;
  const uint64_t rows = (clock_.NowMs() - startedAt_) / opRowMs_;
  row_ = int(std::min<uint64_t>(uint64_t(start_) + rows, uint64_t(end_)));
  if (row_ >= end_) {
    if (op_ == Operation::Record) ++Recordings;
    if (op_ == Operation::Play) ++Playbacks;
    if (op_ == Operation::GlobalErase) ++GlobalErases;
    op_ = Operation::None;
    finished_ = true;
  }
}

uint8_t SimVoiceChip::Status() {
  Advance();
  uint8_t status = uint8_t((row_ & 7) << 5);
  if (commandError_) status |= 0x01;
  if (powered_) status |= 0x04;
  if (finished_) status |= 0x10;
  return status;
}

std::array<uint8_t, 3> SimVoiceChip::Execute(const uint8_t* data, size_t count) {
  uint8_t third = 0;
  const uint8_t command = count ? data[0] : 0;
  Advance();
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
      case kPowerUp: powered_ = true; break;
      case kStop:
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
  const uint8_t status = Status();
  return {status, uint8_t(row_ >> 3), third};
}

}  // namespace zv::sim
