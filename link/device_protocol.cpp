/*
 * Builds request frames and runs one request/answer exchange (SendFrame). DeviceTransaction wraps
 * that exchange with retries, answer checks and user messages. ReadEeprom, WriteEeprom, TakeAccess
 * and the restart command sit on DeviceTransaction. RunWithAccess brackets a user operation with
 * opening the port, taking access and closing the port. A single Answer buffer carries each
 * exchange's frame from SendFrame to whoever reads the data.
 */
#include "link/device_protocol.h"

#include <algorithm>

#include "link/com_port.h"

namespace zv {

DeviceLink LinkOf(ComPort& port) { return {port.Port(), port.UserFeedback(), port.Time()}; }

uint16_t FrameSum(const uint8_t* bytes, size_t count) {
  uint16_t sum = 0;
  // The sum wraps modulo 65536, so frames of any length give a 16-bit sum.
  for (size_t i = 0; i < count; ++i) sum = uint16_t(sum + bytes[i]);
  return sum;
}

std::vector<uint8_t> BuildFrame(uint8_t code, const uint8_t* data, size_t dataLength) {
  // L counts the code byte plus the data. Three data bytes give L = 4 and a check byte of 0xFB;
  // dataLength above 254 would not fit in the byte.
  const uint8_t length = uint8_t(dataLength + 1);
  std::vector<uint8_t> frame{0x00, length, uint8_t(length ^ 0xFF), code};
  if (dataLength) frame.insert(frame.end(), data, data + dataLength);
  const uint16_t sum = FrameSum(frame.data(), frame.size());
  frame.push_back(uint8_t(sum >> 8));
  frame.push_back(uint8_t(sum));
  return frame;
}

int SendFrame(SerialPort& port, Clock& clock, uint8_t code, size_t dataLength,
              const uint8_t* data, Answer& answer) {
  // Stale input is purged and the buffer is zeroed, so the answer starts at answer[0] and bytes
  // left from an earlier exchange can never pass for this one.
  port.Purge();
  const std::vector<uint8_t> frame = BuildFrame(code, data, dataLength);
  answer.fill(0);
  port.Write(frame.data(), frame.size());
  const uint64_t sentAt = clock.NowMs();

  // The header decides: one read under the port's time-outs, repeated only while nothing came
  // and the clock has not moved on.
  size_t got = 0;
  do {
    clock.SleepMs(2);
    got = port.Read(answer.data(), 3);
  } while (got == 0 && clock.NowMs() - sentAt < 2);
  // A header counts only when all three bytes came, the start byte is 0 and the third byte is the
  // complement of L.
  if (got < 3 || answer[0] != 0x00 || answer[2] != uint8_t(answer[1] ^ 0xFF)) return kFrameNoHeader;

  const size_t length = answer[kFrameLength];
  // L is at most 255, so the L + 2 bytes read at offset 3 end by byte 260, well inside the
  // 1000-byte buffer.
  if (port.Read(answer.data() + 3, length + 2) < length + 2) return kFrameShort;
  // The sum covers the header, the code and the data (L + 3 bytes). With L = 4 the sum runs over
  // answer[0..6] and is compared with answer[7] (high) and answer[8] (low).
  const uint16_t sum = FrameSum(answer.data(), length + 3);
  const uint16_t sent = uint16_t(answer[length + 3] << 8 | answer[length + 4]);
  return sum == sent ? kFrameOk : kFrameBadSum;
}

std::string DeviceErrorMessage(uint8_t command, uint8_t errorCode) {
  const char* text = "?";
  switch (errorCode) {
    case 0: text = "неизвестная комманда"; break;
    case 1: text = "недопустимые параметры комманды"; break;
    case 13: text = "комманда недопустима в текушем режиме работы"; break;
    case 16: text = "неверный пароль или ошибка доступа"; break;
    case 17: text = "ошибка таблицы адресации"; break;
    // An empty message tells DeviceTransaction to show nothing for this error.
    case kErrorSilent: return {};
    default: break;  // "busy" that outlasted the tries, and codes without a text
  }
  const char* prefix = "??? : ";
  switch (command) {
    case kCmdTakeAccess: prefix = "TakeAccess: "; break;
    case kCmdReadEeprom: prefix = "ReadEEPROM: "; break;
    case kCmdWriteEeprom: prefix = "WriteEEPROM: "; break;
    case kCmdAddressTable: prefix = "AddressTable: "; break;
    default: break;
  }
  return std::string(prefix) + text;
}

namespace {

// Reads and drops whatever still comes, until the line has been quiet for kLateAnswerMs.
void DropLateAnswers(const DeviceLink& link) {
  uint8_t byte;
  uint64_t quietSince = link.Time.NowMs();
  // Each byte received restarts the quiet period, so the loop ends only after kLateAnswerMs
  // without input.
  while (link.Time.NowMs() - quietSince < kLateAnswerMs) {
    const uint64_t before = link.Time.NowMs();
    if (link.Port.Read(&byte, 1) == 1)
      quietSince = link.Time.NowMs();
    else if (link.Time.NowMs() == before)
      link.Time.SleepMs(1);  // a port that does not wait for its time-outs
  }
}

}  // namespace

int DeviceTransaction(const DeviceLink& link, uint8_t code, size_t dataLength,
                      const uint8_t* data, Answer& answer, int tries, uint32_t pauseMs,
                      int expectedCode, size_t expectedDataLength) {
  // L counts the answer code as well, so a ReadEeprom of 4 bytes (expectedDataLength 5) needs L =
  // 6. An expectedDataLength of 0 disables the length check.
  auto wrongLength = [&] {
    return expectedDataLength != 0 && answer[kFrameLength] != expectedDataLength + 1;
  };
  int result = kFrameNoHeader;
  // A try that got no valid answer may still get one, late, after a later try has been
  // answered; the next request would take it as its own (a ReadEEPROM answer does not name its
  // address, a WriteEEPROM "done" not its chunk).
  bool lateAnswerPossible = false;
  // std::max makes at least one attempt even when tries is 0 or negative.
  for (int attempt = 0; attempt < std::max(tries, 1); ++attempt) {
    if (attempt > 0) link.Time.SleepMs(pauseMs);
    result = SendFrame(link.Port, link.Time, code, dataLength, data, answer);
    if (result != kFrameOk) {
      // Once any try has gone unanswered, a late answer to it may still arrive, so the flag stays
      // set for the rest of the call.
      lateAnswerPossible = true;
      continue;
    }
    // "Busy" is asked again; so is a wrong length, but only on the answer that was asked for:
    // a device error or a wrong answer code is final.
    const bool deviceError = answer[kFrameCode] == kAnswerError;
    // When every try is answered "busy", the loop ends with that device error. It is reported
    // under the "?" text.
    if (deviceError && answer[kFrameData + 1] == kErrorBusy) continue;
    const bool expected = !deviceError && (expectedCode == -1 || answer[kFrameCode] == expectedCode);
    if (expected && wrongLength()) continue;
    break;
  }

  // Only the last try's result counts: earlier failures followed by a good answer are not
  // reported.
  if (result != kFrameOk) {
    link.Messages.Error("Отсутствие связи с устройством");
    return kDeviceNoLink;
  }
  // Late answers are drained before the result is examined, so the next request starts on a quiet
  // line.
  if (lateAnswerPossible) DropLateAnswers(link);
  if (answer[kFrameCode] == kAnswerError) {
    const std::string message = DeviceErrorMessage(answer[kFrameData], answer[kFrameData + 1]);
    if (!message.empty()) link.Messages.Error(message);
    return kDeviceError;
  }
  if (expectedCode != -1 && answer[kFrameCode] != expectedCode) {
    link.Messages.Error("Ошибка: получен неверный ответ");
    return kDeviceError;
  }
  if (wrongLength()) {
    link.Messages.Error("Ошибка: полученно меньше байт чем запрошено");
    return kDeviceShort;
  }
  return kDeviceOk;
}

int ReadEeprom(const DeviceLink& link, uint16_t address, uint8_t count, Answer& answer) {
  // ReadEEPROM sends the address high byte first, while WriteEEPROM below sends it low byte first.
  // The count is a byte, so one read is at most 255 bytes.
  const uint8_t request[3] = {uint8_t(address >> 8), uint8_t(address), count};
  return DeviceTransaction(link, kCmdReadEeprom, sizeof request, request, answer, kTries,
                           kPauseMs, kAnswerMemory, size_t(count) + 1);
}

int WriteEeprom(const DeviceLink& link, uint16_t address, const uint8_t* bytes, uint8_t count) {
  std::vector<uint8_t> request{uint8_t(address), uint8_t(address >> 8), count};
  request.insert(request.end(), bytes, bytes + count);
  Answer answer;
  return DeviceTransaction(link, kCmdWriteEeprom, request.size(), request.data(), answer, kTries,
                           kPauseMs, kAnswerDone, 0);
}

// Every nibble starts as 0xF, and XOR with the digit's nibble complement leaves the digit itself.
// For "12", packed[0] becomes 0xFF ^ 0xE0 = 0x1F, then 0x1F ^ 0x0D = 0x12. "123" gives 0x12, 0x3F,
// 0xFF.
std::array<uint8_t, 3> EncodePassword(const std::string& password) {
  std::array<uint8_t, 3> packed{0xFF, 0xFF, 0xFF};
  const size_t digits = std::min<size_t>(password.size(), 6);
  for (size_t i = 0; i < digits; ++i) {
    const int d = int(uint8_t(password[i])) - '0';
    if (i % 2 == 0)
      packed[i / 2] ^= uint8_t(((d * 16) & 0xFF) ^ 0xF0);
    else
      packed[i / 2] ^= uint8_t((d & 0xFF) ^ 0x0F);
  }
  return packed;
}

bool TakeAccess(const DeviceLink& link, const std::string& password) {
  const auto packed = EncodePassword(password);
  const uint8_t request[4] = {0x1F, packed[0], packed[1], packed[2]};
  Answer answer;
  return DeviceTransaction(link, kCmdTakeAccess, sizeof request, request, answer, kTries,
                           kPauseMs, kAnswerDone, 0) == kDeviceOk;
}

int RunWithAccess(ComPort& port, const std::string& password,
                  const std::function<void()>& portOpened,
                  const std::function<int(const DeviceLink&)>& operation) {
  // An OpenPort failure returns its own nonzero code without running portOpened and without
  // closing the port.
  if (int opened = port.OpenPort(); opened != 0) return opened;
  if (portOpened) portOpened();
  const DeviceLink link = LinkOf(port);
  int result = kDeviceError;
  if (TakeAccess(link, password)) {
    result = operation(link);
    // A refused TakeAccess leaves the result at kDeviceError. Its reason was already reported by
    // DeviceTransaction.
    if (result != kDeviceOk) link.Messages.SetProgress(0);
  }
  // Once the port has opened, it is closed whether access was refused, the operation failed or it
  // succeeded.
  port.ClosePort();
  return result;
}

int RestartDevice(ComPort& port, const std::string& password) {
  return RunWithAccess(port, password, {}, [](const DeviceLink& link) {
    Answer answer;
    const int result = DeviceTransaction(link, kCmdRestart, 0, nullptr, answer, kTries, kPauseMs,
                                         kAnswerDone, 0);
    if (result == kDeviceOk) link.Messages.Success("Команда выполнена");
    return result;
  });
}

// The frame carries no data and no answer is awaited, because the device leaves the framed
// protocol after it.
void SendAtCommandMode(SerialPort& port) {
  if (!port.IsOpen()) return;
  const std::vector<uint8_t> frame = BuildFrame(kCmdAtCommandMode, nullptr, 0);
  port.Write(frame.data(), frame.size());
}

bool SendAtCommandMode(ComPort& port) {
  const std::vector<uint8_t> frame = BuildFrame(kCmdAtCommandMode, nullptr, 0);
  return port.TerminalSend(frame.data(), frame.size());
}

}  // namespace zv
