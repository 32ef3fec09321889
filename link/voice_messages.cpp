/*
 * Carries out the voice-message operations on a device link by combining chip commands with the
 * message-lengths table kept in device memory. An operation that changes the table writes it
 * through WriteVoiceLengths first. It copies the table and the message-count parameter into the
 * configuration only when that write succeeds. ReadVoiceInfo supplies the lastRow that recording
 * and erase-all use to bound their rows.
 */
#include "link/voice_messages.h"

#include "link/device_regions.h"

namespace zv {

namespace {

void SetCount(Configuration& c, int count) {
  // The count is stored in a one-byte parameter.
  c.General.Params(param::VoiceMessageCount) = uint8_t(count);
}

// Erase s..e, then record s..e with progress; `length` is -1 unless the recording ended.
int EraseAndRecord(const DeviceLink& link, int s, int e, uint16_t apc2Extra,
                   const VoiceWatch& watch, int& length) {
  // length stays -1 unless the record wait returns normally, which tells a failed erase or
  // recording apart from a zero-row recording.
  length = -1;
  VoiceStatus status;
  int erased = 0;
  if (int r = VoiceCommand(link, VoiceOp::SetErase, status, uint16_t(s), uint16_t(e)); r != 0)
    return r;
  // The erase wait gets an empty watch, so only the recording reports progress and can be stopped.
  if (int r = WaitForVoiceChip(link, s, e, {}, erased); r != 0) return r;
  if (int r = VoiceCommand(link, VoiceOp::WriteApc2, status, uint16_t(apc2Extra | kApc2Record));
      r != 0)
    return r;
  if (int r = VoiceCommand(link, VoiceOp::SetRecord, status, uint16_t(s), uint16_t(e)); r != 0)
    return r;
  int recorded = 0;
  if (int r = WaitForVoiceChip(link, s, e, watch, recorded); r != 0) return r;
  length = recorded;
  return kDeviceOk;
}

}  // namespace

int RunVoiceOperation(ComPort& port, const std::function<int(const DeviceLink&)>& operation) {
  if (int opened = port.OpenPort(); opened != 0) return opened;
  const int result = operation(LinkOf(port));
  port.ClosePort();
  return result;
}

int ReadVoiceInfo(const DeviceLink& link, Configuration& c, int& lastRow) {
  DeviceImage image;
  if (!ReadAddressTable(link, image)) return kDeviceError;
  Answer answer;
  if (int r = ReadEeprom(link, image.Entry(entry::VoiceMessageLengths), 32, answer); r != 0)
    return r;
  VoiceLengths lengths{};
  int count = 0;
  for (; count < kVoiceMessages; ++count) {
    // Answer data starts at kReadEepromBytes, and each length is a little-endian word. The first
    // zero ends the table and leaves the later entries at zero.
    const size_t at = kReadEepromBytes + 2 * size_t(count);
    const uint16_t length = uint16_t(answer[at] | answer[at + 1] << 8);
    if (length == 0) break;
    lengths[size_t(count)] = length;
  }
  VoiceStatus id;
  if (int r = VoiceCommand(link, VoiceOp::ReadDeviceId, id); r != 0) return r;
  c.VoiceMessageLengths = lengths;
  SetCount(c, count);
  lastRow = VoiceLastRow(id.DeviceId);
  if (!VoiceTableFits(lengths, count, lastRow)) link.Messages.Error(kVoiceTableMismatch);
  return kDeviceOk;
}

int RecordVoiceMessage(const DeviceLink& link, Configuration& c, int lastRow, int message,
                       const std::string& name, uint16_t apc2Extra, const VoiceWatch& watch,
                       VoiceRecordOutcome& outcome) {
  outcome = {};
  const int count = VoiceCount(c);
  // message may be count + 1 to add a message, but never past kVoiceMessages.
  if (lastRow < 0 || message < 1 || message > count + 1 || message > kVoiceMessages)
    return kDeviceError;
  // With count 3, messages 1 and 2 are middle ones, 3 is re-recorded as the last one and 4 is
  // added.
  const bool middle = message < count;
  const uint16_t oldLength = c.VoiceMessageLengths[size_t(message - 1)];
  VoiceLengths table = c.VoiceMessageLengths;
  int newCount = count;
  // Zeroing the entry lets the recording run from the start up to lastRow. If the recording gives
  // no row, the table that is written leaves the count at message - 1.
  if (!middle) {  // the last message is recorded anew like an added one
    table[size_t(message - 1)] = 0;
    newCount = message - 1;
  }
  const int s = VoiceMessageStart(table, message);
  // A middle slot is bounded by its old length, so the messages after it keep their rows.
  const int e = middle ? s + oldLength : lastRow;
  if (s >= e || e > lastRow) {
    link.Messages.Error(kVoiceChipFullText);
    return kDeviceError;
  }
  if (int r = PowerUpVoiceChip(link); r != 0) return r;
  int length = -1;
  const int result = EraseAndRecord(link, s, e, apc2Extra, watch, length);
  outcome.Length = length;
  // Only the last or an added message takes the recorded length; a middle one keeps oldLength.
  if (length > 0 && !middle) {
    table[size_t(message - 1)] = uint16_t(length);
    newCount = message;
  }
  if (length >= 0 && middle && length != oldLength)
    link.Messages.Warning("Длина записи (" + std::to_string(length) +
                          ") отличается от длины ячейки сообщения (" +
                          std::to_string(oldLength) + "), сохранена прежняя длина.");
  // The table is written even when the recording failed, once power-up succeeded. The recording's
  // error comes before the write's in the return value.
  const int written = WriteVoiceLengths(link, table, kVoiceTries, kVoicePauseMs);
  if (written == 0) {
    outcome.TableWritten = true;
    c.VoiceMessageLengths = table;
    SetCount(c, newCount);
    if (length > 0) c.VoiceMessageNames[size_t(message - 1)] = name;
  }
  return result != 0 ? result : written;
}

int PlayVoiceMessage(const DeviceLink& link, const Configuration& c, int message,
                     uint16_t apc2Extra, const VoiceWatch& watch) {
  if (message < 1 || message > VoiceCount(c)) return kDeviceError;
  if (int r = PowerUpVoiceChip(link); r != 0) return r;
  VoiceStatus status;
  if (int r = VoiceCommand(link, VoiceOp::WriteApc2, status, uint16_t(apc2Extra | kApc2Play));
      r != 0)
    return r;
  const int s = VoiceMessageStart(c.VoiceMessageLengths, message);
  const int e = s + c.VoiceMessageLengths[size_t(message - 1)];
  if (int r = VoiceCommand(link, VoiceOp::SetPlay, status, uint16_t(s), uint16_t(e)); r != 0)
    return r;
  int played = 0;
  if (int r = WaitForVoiceChip(link, s, e, watch, played); r != 0) return r;
  // The playback mark 0xC0 follows only a wait that ended normally.
  return SendVoiceMark(link, 0xC0, kVoiceTries, kVoicePauseMs);
}

int DeleteLastVoiceMessage(const DeviceLink& link, Configuration& c) {
  const int count = VoiceCount(c);
  if (count == 0) return kDeviceError;
  VoiceStatus status;
  // Only the status is read here; the chip is not erased, and the fast kTries/kPauseMs pacing is
  // used.
  if (int r = VoiceCommand(link, VoiceOp::ReadStatus, status); r != 0) return r;
  VoiceLengths table = c.VoiceMessageLengths;
  table[size_t(count - 1)] = 0;
  if (int r = WriteVoiceLengths(link, table, kTries, kPauseMs); r != 0) return r;
  c.VoiceMessageLengths = table;
  SetCount(c, count - 1);
  return kDeviceOk;
}

namespace {

// The global erase with its bounded wait: a command error resets and powers the chip up
// again, counts an attempt and starts the erase anew.
int GlobalErase(const DeviceLink& link, int lastRow) {
  VoiceStatus status;
  if (int r = VoiceCommand(link, VoiceOp::GlobalErase, status); r != 0) return r;
  // The bound covers every row up to lastRow and restarts with each new erase.
  uint64_t deadline = link.Time.NowMs() + VoiceWaitBoundMs(lastRow);
  for (int attempts = 0;;) {
    link.Messages.KeepAlive();
    link.Time.SleepMs(kVoiceStatusPauseMs);
    if (int r = VoiceCommand(link, VoiceOp::ReadStatus, status); r != 0) return r;
    // Each command error counts an attempt. The sixth returns the chip fault; otherwise the chip
    // is reset, powered up and the erase starts again.
    if (status.Status & kVoiceCommandError) {
      if (++attempts > kVoicePowerUpAttempts) {
        link.Messages.Error(kVoiceChipFault);
        return kDeviceError;
      }
      if (int r = VoiceCommand(link, VoiceOp::Reset, status); r != 0) return r;
      if (int r = PowerUpVoiceChip(link); r != 0) return r;
      if (int r = VoiceCommand(link, VoiceOp::GlobalErase, status); r != 0) return r;
      deadline = link.Time.NowMs() + VoiceWaitBoundMs(lastRow);
      continue;
    }
    if (status.Status & kVoiceFinished) return VoiceCommand(link, VoiceOp::ClearInterrupt, status);
    if (link.Time.NowMs() >= deadline) {
      VoiceCommand(link, VoiceOp::Stop, status);
      link.Messages.Error(kVoiceChipFault);
      return kDeviceError;
    }
  }
}

}  // namespace

int EraseAllVoiceMessages(const DeviceLink& link, Configuration& c, int lastRow) {
  const VoiceLengths empty{};
  // The empty table is written first; if the device refuses it, nothing else happens.
  if (int r = WriteVoiceLengths(link, empty, kTries, kPauseMs); r != 0) return r;
  c.VoiceMessageLengths = empty;
  SetCount(c, 0);
  // The chip's outcome (reported) does not keep the device from hearing that all is erased.
  PowerUpVoiceChip(link);
  const int erased = GlobalErase(link, lastRow);
  // The mark is sent whatever the erase gave, and a failed mark is returned ahead of the erase
  // result.
  if (int r = SendVoiceMark(link, 0x00, kTries, kPauseMs); r != 0) return r;
  return erased;
}

}  // namespace zv
