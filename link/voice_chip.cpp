/*
 * Builds voice-chip requests, sends them as VoiceControl transactions, and drives the chip through
 * power-up and bounded progress waits. VoiceCommand is the single path to the chip: it takes the
 * request bytes from VoiceRequest and the retry pacing from CodeOf, then decodes status, row and
 * ID from the answer. PowerUpVoiceChip and WaitForVoiceChip loop over it, with PauseAlive between
 * status reads.
 */
#include "link/voice_chip.h"

#include <algorithm>

namespace zv {

namespace {

struct OpCode {
  uint8_t Chip;
  bool Slow;  // 20 tries with 50 ms pauses instead of 5 with 2 ms
};

OpCode CodeOf(VoiceOp op) {
  switch (op) {
    case VoiceOp::PowerUp: return {0x01, false};
    case VoiceOp::Stop: return {0x02, true};
    case VoiceOp::Reset: return {0x03, true};
    case VoiceOp::ClearInterrupt: return {0x04, false};
    case VoiceOp::ReadStatus: return {0x05, true};
    case VoiceOp::ReadDeviceId: return {0x09, false};
    case VoiceOp::GlobalErase: return {0x43, false};
    case VoiceOp::WriteApc2: return {0x65, true};
    case VoiceOp::SetPlay: return {0x80, true};
    case VoiceOp::SetRecord: return {0x81, true};
    case VoiceOp::SetErase: return {0x82, true};
  }
  return {0x05, true};
}

}  // namespace

// The first byte is the chip-side byte count: 3 for status, ID and APC2, 7 for the set operations
// and 2 otherwise. WriteApc2 with 0x4C0 gives 03 65 C0 04, and SetPlay from row 10 to 50 gives C7
// 80 00 0A 00 32 00 00.
std::vector<uint8_t> VoiceRequest(VoiceOp op, uint16_t value, uint16_t end) {
  const uint8_t chip = CodeOf(op).Chip;
  switch (op) {
    case VoiceOp::ReadStatus:
    case VoiceOp::ReadDeviceId: return {0x03, chip, 0x00, 0x00};
    case VoiceOp::WriteApc2: return {0x03, chip, uint8_t(value), uint8_t(value >> 8)};
    case VoiceOp::SetPlay:
    case VoiceOp::SetRecord:
    case VoiceOp::SetErase:
      return {uint8_t(op == VoiceOp::SetPlay ? 0xC7 : 0x07), chip, 0x00, uint8_t(value),
              uint8_t(value >> 8), uint8_t(end), uint8_t(end >> 8), 0x00};
    default: return {0x02, chip, 0x00};
  }
}

int VoiceCommand(const DeviceLink& link, VoiceOp op, VoiceStatus& status, uint16_t value,
                 uint16_t end) {
  const std::vector<uint8_t> request = VoiceRequest(op, value, end);
  const bool slow = CodeOf(op).Slow;
  Answer answer;
  const int result = DeviceTransaction(link, kCmdVoiceControl, request.size(), request.data(),
                                       answer, slow ? kVoiceTries : kTries,
                                       slow ? kVoicePauseMs : kPauseMs, kAnswerData, 0);
  if (result != kDeviceOk) return result;
  status.Status = answer[kFrameData];
  // The row spans both bytes: status 0xA0 with second byte 0x02 gives 5 | 16 = 21.
  status.Row = (status.Status >> 5) | (answer[kFrameData + 1] << 3);
  status.DeviceId = answer[kFrameData + 2];
  return kDeviceOk;
}

int VoiceLastRow(uint8_t deviceId) {
  // The low three ID bits are ignored when choosing the last row.
  switch (deviceId & 0xF8) {
    case 0xA0: return 495;
    case 0xA8: return 415;
    case 0xB0: return 335;
    case 0xC0: return 1215;
    case 0xC8: return 975;
    case 0xD0: return 735;
    case 0xE0: return 1935;
    case 0xE8: return 1695;
    case 0xF0: return 1455;
    default: return 255;
  }
}

int WriteVoiceLengths(const DeviceLink& link, const VoiceLengths& lengths, int tries,
                      uint32_t pauseMs) {
  // 0x20 is the byte count of the table that follows, with each length stored low byte first.
  std::vector<uint8_t> request{0x20};
  for (uint16_t length : lengths) {
    request.push_back(uint8_t(length));
    request.push_back(uint8_t(length >> 8));
  }
  Answer answer;
  return DeviceTransaction(link, kCmdVoiceData, request.size(), request.data(), answer, tries,
                           pauseMs, kAnswerDone, 0);
}

int SendVoiceMark(const DeviceLink& link, uint8_t mark, int tries, uint32_t pauseMs) {
  Answer answer;
  return DeviceTransaction(link, kCmdVoiceData, 1, &mark, answer, tries, pauseMs, kAnswerDone, 0);
}

namespace {

// Feedback is given before and after the sleep so the window stays responsive across the pause.
void PauseAlive(const DeviceLink& link, uint32_t ms) {
  link.Messages.KeepAlive();
  link.Time.SleepMs(ms);
  link.Messages.KeepAlive();
}

}  // namespace

int PowerUpVoiceChip(const DeviceLink& link) {
  VoiceStatus status;
  for (int attempts = 0;;) {
    if (int r = VoiceCommand(link, VoiceOp::PowerUp, status); r != kDeviceOk) return r;
    if (int r = VoiceCommand(link, VoiceOp::ReadStatus, status); r != kDeviceOk) return r;
    const bool error = status.Status & kVoiceCommandError;
    if (!error && (status.Status & kVoicePoweredUp)) return kDeviceOk;
    // A chip that stays unpowered without an error is retried the same way, within the
    // same count: the loop must end on a chip that never comes up.
    if (error)
      if (int r = VoiceCommand(link, VoiceOp::Reset, status); r != kDeviceOk) return r;
    PauseAlive(link, kVoiceResetPauseMs);
    // attempts counts failed rounds, and the sixth failure pushes it past kVoicePowerUpAttempts.
    if (++attempts > kVoicePowerUpAttempts) {
      link.Messages.Error(kVoiceChipFault);
      return kDeviceError;
    }
  }
}

uint64_t VoiceWaitBoundMs(int rows) {
  // The bound is half again the nominal sound time plus 2 s: 80 rows give 80 * 125 * 3 / 2 + 2000
  // = 17000 ms. A negative span counts as 0 rows.
  return uint64_t(std::max(rows, 0)) * kVoiceRowMs * 3 / 2 + 2000;
}

int WaitForVoiceChip(const DeviceLink& link, int s, int e, const VoiceWatch& watch, int& length) {
  length = 0;
  if (watch.Started) watch.Started(s, e);
  // The deadline is fixed once at the start, and each round pauses 50 ms before reading the
  // status.
  const uint64_t deadline = link.Time.NowMs() + VoiceWaitBoundMs(e - s);
  VoiceStatus status;
  for (;;) {
    PauseAlive(link, kVoiceStatusPauseMs);
    if (int r = VoiceCommand(link, VoiceOp::ReadStatus, status); r != kDeviceOk) return r;
    if (status.Status & kVoiceCommandError) {
      link.Messages.Error(kVoiceChipFault);
      return kDeviceError;
    }
    if (watch.Row) watch.Row(status.Row);
    bool finished = status.Status & kVoiceFinished;
    // A stop is requested only while the operation is unfinished; length then uses the row from
    // the status just read.
    if (!finished && watch.StopRequested && watch.StopRequested()) {
      VoiceStatus stopped;
      if (int r = VoiceCommand(link, VoiceOp::Stop, stopped); r != kDeviceOk) return r;
      finished = true;
    }
    if (finished) {
      length = std::max(status.Row - s, 0);
      VoiceStatus cleared;
      return VoiceCommand(link, VoiceOp::ClearInterrupt, cleared);
    }
    if (link.Time.NowMs() >= deadline) {
      VoiceStatus stopped;
      // The stop's own result is ignored, since the chip-fault error is reported either way.
      VoiceCommand(link, VoiceOp::Stop, stopped);
      link.Messages.Error(kVoiceChipFault);
      return kDeviceError;
    }
  }
}

}  // namespace zv
