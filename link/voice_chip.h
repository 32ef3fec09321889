#pragma once
// The device's voice chip, driven through VoiceControl (one chip operation per request) and
// VoiceData (the table of message lengths and the end-of-operation marks). Waits go through the
// link's clock and keep the window alive through its feedback; every wait is bounded, so a
// silent or stuck chip ends in the chip-fault message instead of a hang.
#include <array>
#include <cstdint>
#include <functional>

#include "link/device_protocol.h"
#include "model/voice_rules.h"

namespace zv {

inline constexpr uint32_t kVoiceRowMs = 125;  // sound time of one chip row
inline constexpr uint32_t kVoiceStatusPauseMs = 50;
inline constexpr int kVoicePowerUpAttempts = 5;
inline constexpr uint32_t kVoiceResetPauseMs = 200;
inline constexpr uint16_t kApc2Play = 0x480;
inline constexpr uint16_t kApc2Record = 0x4C0;

inline const char* const kVoiceChipFault =
    "Неисправность голосовой микросхемы,\nсвяжитесь с производителем.";

// Status byte bits.
inline constexpr uint8_t kVoiceCommandError = 0x01;
inline constexpr uint8_t kVoicePoweredUp = 0x04;
inline constexpr uint8_t kVoiceFinished = 0x10;

enum class VoiceOp {
  PowerUp, Stop, Reset, ClearInterrupt, ReadStatus, ReadDeviceId, GlobalErase,
  WriteApc2, SetPlay, SetRecord, SetErase
};

// The answer to one chip operation.
struct VoiceStatus {
  uint8_t Status = 0;
  int Row = 0;          // (status >> 5) | (second byte << 3)
  uint8_t DeviceId = 0; // third byte, for ReadDeviceId
};

// The VoiceControl data of an operation: the chip-side byte count (with the flag bits of set
// play), then the chip bytes. `value` is APC2's value or the start row, `end` the end row.
std::vector<uint8_t> VoiceRequest(VoiceOp op, uint16_t value = 0, uint16_t end = 0);

// One chip operation with its tries and pause. 0 or the transaction's result (reported).
int VoiceCommand(const DeviceLink& link, VoiceOp op, VoiceStatus& status, uint16_t value = 0,
                 uint16_t end = 0);

// The last row of the chip with the given device ID (255 for an unknown ID).
int VoiceLastRow(uint8_t deviceId);

// VoiceData with the 32-byte lengths table (16 little-endian words).
int WriteVoiceLengths(const DeviceLink& link, const VoiceLengths& lengths, int tries,
                      uint32_t pauseMs);
// VoiceData with one mark byte: 0xC0 after a playback, 0x00 after erasing all.
int SendVoiceMark(const DeviceLink& link, uint8_t mark, int tries, uint32_t pauseMs);

// Powers the chip up: a command error resets it and tries again after 200 ms, as does a chip
// that stays unpowered; the sixth failed attempt gives the chip-fault message.
int PowerUpVoiceChip(const DeviceLink& link);

// What a progress wait reports and asks: its rows when it starts, each status read's row, and whether the user asked
// to stop (the chip is then stopped and the operation counts as finished).
struct VoiceWatch {
  std::function<void(int start, int end)> Started;
  std::function<void(int row)> Row;
  std::function<bool()> StopRequested;
};

// Waits for the operation over rows s..e: the status every 50 ms until the finished bit, then
// clears the interrupt; `length` = last row − s (never below 0). A command error, or no end
// within (e − s) rows × 125 ms × 1.5 + 2 s, stops the chip and gives the chip-fault message.
int WaitForVoiceChip(const DeviceLink& link, int s, int e, const VoiceWatch& watch, int& length);

// The longest wait for an operation over `rows` rows.
uint64_t VoiceWaitBoundMs(int rows);

}  // namespace zv
