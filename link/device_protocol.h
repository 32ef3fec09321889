#pragma once
// The device's framed request/answer protocol: frames and their sum, one exchange (SendFrame),
// the retrying transaction with its messages (DeviceTransaction), the engineer password and
// access, and the restart command.
//
// Frame, the same in both directions: 0x00, L, L ^ 0xFF, code, L - 1 data bytes, sum high, sum
// low; L counts the code and the data; the sum is the 16-bit sum of every byte before it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/serial_port.h"
#include "model/feedback.h"

namespace zv {

class ComPort;

// Request codes.
inline constexpr uint8_t kCmdTakeAccess = 0x20;
inline constexpr uint8_t kCmdReadEeprom = 0x22;
inline constexpr uint8_t kCmdWriteEeprom = 0x23;
inline constexpr uint8_t kCmdAddressTable = 0x24;
inline constexpr uint8_t kCmdReadKey = 0x26;
inline constexpr uint8_t kCmdRestart = 0x28;
inline constexpr uint8_t kCmdVoiceControl = 0x2C;
inline constexpr uint8_t kCmdVoiceData = 0x2D;
inline constexpr uint8_t kCmdAtCommandMode = 0x2F;

// Answer codes.
inline constexpr uint8_t kAnswerDone = 0x85;
inline constexpr uint8_t kAnswerError = 0x86;  // data: failed command, error code
inline constexpr uint8_t kAnswerMemory = 0xA1;
inline constexpr uint8_t kAnswerTableAddress = 0xA2;
inline constexpr uint8_t kAnswerData = 0xA3;

// Device error codes with a meaning of their own.
inline constexpr uint8_t kErrorBusy = 2;
inline constexpr uint8_t kErrorSilent = 18;

// Positions in an answer frame held in an Answer buffer.
inline constexpr size_t kFrameLength = 1;  // L
inline constexpr size_t kFrameCode = 3;
inline constexpr size_t kFrameData = 4;

inline constexpr size_t kAnswerBufferSize = 1000;
// AnswerBuffer: receives one answer frame from its start byte on; cleared before every request.
using Answer = std::array<uint8_t, kAnswerBufferSize>;

// Tries and pause of ordinary commands, and of the slow voice-chip requests.
inline constexpr int kTries = 5;
inline constexpr uint32_t kPauseMs = 2;
inline constexpr int kVoiceTries = 20;
inline constexpr uint32_t kVoicePauseMs = 50;

// After a transaction whose answer took more than one try, the line must stay quiet this long
// before the next request: an answer later than that counts as lost.
inline constexpr uint32_t kLateAnswerMs = 250;

// The largest ReadEEPROM and WriteEEPROM chunks the configurator sends.
inline constexpr size_t kReadChunk = 200;
inline constexpr size_t kWriteChunk = 50;

// What DeviceTransaction needs: the open port, the user's message boxes and the clock.
struct DeviceLink {
  SerialPort& Port;
  Feedback& Messages;
  Clock& Time;
};
DeviceLink LinkOf(ComPort& port);

uint16_t FrameSum(const uint8_t* bytes, size_t count);
// The whole request frame; `dataLength` at most 254.
std::vector<uint8_t> BuildFrame(uint8_t code, const uint8_t* data, size_t dataLength);

// SendFrame results.
inline constexpr int kFrameOk = 0;
inline constexpr int kFrameNoHeader = 2;  // nothing, a wrong start byte or a wrong check of L
inline constexpr int kFrameShort = 3;     // fewer than L + 2 bytes after the header
inline constexpr int kFrameBadSum = 4;

// One request and its answer, without retries or messages.
[[nodiscard]] int SendFrame(SerialPort& port, Clock& clock, uint8_t code, size_t dataLength,
              const uint8_t* data, Answer& answer);

// Results of DeviceTransaction (and of every device operation).
inline constexpr int kDeviceOk = 0;
inline constexpr int kDeviceError = 1;   // device error or a wrong answer code
inline constexpr int kDeviceNoLink = 2;
inline constexpr int kDeviceShort = 3;   // wrong answer length

// Sends a request up to `tries` times, pausing `pauseMs` between tries, until a valid answer
// that is not "busy". An answer with the expected code (any code when `expectedCode` is -1)
// must also have L = expectedDataLength + 1 when `expectedDataLength` is not 0, or it is asked
// for again; device errors and wrong answer codes are final. Every nonzero result has been reported through
// link.Messages, except device error 18. When a try went unanswered before the answer came,
// late answers are read and dropped until the line has been quiet for kLateAnswerMs.
[[nodiscard]] int DeviceTransaction(const DeviceLink& link, uint8_t code, size_t dataLength,
                      const uint8_t* data, Answer& answer, int tries, uint32_t pauseMs,
                      int expectedCode, size_t expectedDataLength);

// The message for device error `errorCode` in the answer to `command`, e.g.
// "ReadEEPROM: недопустимые параметры комманды"; empty for error 18, which shows nothing.
std::string DeviceErrorMessage(uint8_t command, uint8_t errorCode);

// Convenience requests with the documented byte orders (5 tries, 2 ms).
// ReadEEPROM: the memory bytes are at answer[5] … answer[5 + count - 1].
[[nodiscard]] int ReadEeprom(const DeviceLink& link, uint16_t address, uint8_t count, Answer& answer);
[[nodiscard]] int WriteEeprom(const DeviceLink& link, uint16_t address, const uint8_t* bytes, uint8_t count);
inline constexpr size_t kReadEepromBytes = 5;  // where the memory bytes of the answer start

// Packed engineer password: BCD digits, first digit in the high nibble, unused nibbles 0xF.
// At most the first 6 characters count.
std::array<uint8_t, 3> EncodePassword(const std::string& password);

// TakeAccess with the engineer password. True when access was granted; a refusal or a failure
// has been reported.
[[nodiscard]] bool TakeAccess(const DeviceLink& link, const std::string& password);

// The frame of every user operation on the device: OpenPort, TakeAccess with the engineer
// password, the operation, ClosePort in every case. `portOpened` runs once the port is open; the
// window locks its pages and menus for the whole call (editor/device_run.h). A failed operation sets the progress bar back to 0.
// Returns 0 on success, otherwise the failing step's nonzero result (reported).
[[nodiscard]] int RunWithAccess(ComPort& port, const std::string& password,
                  const std::function<void()>& portOpened,
                  const std::function<int(const DeviceLink&)>& operation);

// "Перезапуск" (Button9Click): Restart with access, "Команда выполнена" on success.
int RestartDevice(ComPort& port, const std::string& password);

// The frame that switches the device to its GSM modem (no answer); nothing when the port is
// closed.
void SendAtCommandMode(SerialPort& port);
// "Режим AT комманд" while the terminal holds the port: the same frame joins the terminal's
// outgoing bytes as one unit, so that typed keys never split it. False, with nothing sent,
// when terminal mode is off or the whole frame does not fit behind the keys still waiting.
[[nodiscard]] bool SendAtCommandMode(ComPort& port);

}  // namespace zv
