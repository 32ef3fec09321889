#pragma once
// The voice-message operations of the page and the record dialog over the configuration:
// reading what the device holds, recording, playing, deleting the last message and erasing all.
// The configuration changes only once the device has accepted the new lengths table, so that
// the model never drops or invents a message the device holds otherwise.
#include <string>

#include "link/com_port.h"
#include "link/voice_chip.h"
#include "model/configuration.h"

namespace zv {

inline const char* const kVoiceTableMismatch =
    "Таблица длин сообщений устройства не соответствует голосовой микросхеме.\n"
    "Доступно только \"Удалить все\".";
inline const char* const kVoiceChipFullText = "Память голосовой микросхемы заполнена.";

// The frame of a voice operation: OpenPort (failure ends), the operation, ClosePort in every
// case. Voice operations do without access.
int RunVoiceOperation(ComPort& port, const std::function<int(const DeviceLink&)>& operation);

// "Считать": the lengths table at entry 5 of the address table (taken up to its first 0) and
// the chip's last row from its device ID. Nothing changes unless every step worked; a table
// that does not fit the chip is reported (kVoiceTableMismatch) but still taken.
int ReadVoiceInfo(const DeviceLink& link, Configuration& c, int& lastRow);

struct VoiceRecordOutcome {
  int Length = -1;         // rows recorded; -1 when the recording did not end
  bool TableWritten = false;
};

// Records message `message` (1-based): a message before the last is recorded into its old
// slot and keeps its length (a different length is reported); the last message is recorded
// anew; count + 1 adds one. `name` (Windows-1251) names it once recorded. The lengths table is
// written whenever the chip was powered up, and the configuration takes it only once the
// device has accepted it. A recording of no row stores nothing.
int RecordVoiceMessage(const DeviceLink& link, Configuration& c, int lastRow, int message,
                       const std::string& name, uint16_t apc2Extra, const VoiceWatch& watch,
                       VoiceRecordOutcome& outcome);

// Plays message `message`: power up, APC2 = apc2Extra | 0x480, play its rows with progress,
// then the playback mark.
int PlayVoiceMessage(const DeviceLink& link, const Configuration& c, int message,
                     uint16_t apc2Extra, const VoiceWatch& watch);

// "Удалить": the last message. The chip status is read first; the count drops once the device
// has accepted the shorter table.
int DeleteLastVoiceMessage(const DeviceLink& link, Configuration& c);

// "Удалить все": the empty table, power up, global erase (bounded, with resets on command
// errors), then the erase-all mark. The configuration is emptied once the empty table is
// accepted.
int EraseAllVoiceMessages(const DeviceLink& link, Configuration& c, int lastRow);

}  // namespace zv
