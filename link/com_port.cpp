#include "link/com_port.h"

#include <string>

#include "link/device_protocol.h"

namespace zv {

ComPort::ComPort(SerialPort& port, Feedback& feedback, Clock& clock)
    : port_(port), feedback_(feedback), clock_(clock) {}

ComPort::~ComPort() {
  StopTerminal();
  port_.Close();
}

std::string ComPort::DeviceName() const {
  return PortPath.empty() ? "COM" + std::to_string(PortIndex + 1) : PortPath;
}

uint32_t ComPort::BaudRate() const {
  if (LoaderFastBaud) return 115200;
  const auto& items = BaudListItems();
  const int index = BaudIndex >= 0 && BaudIndex < int(items.size()) ? BaudIndex : kDefaultBaudItem;
  return uint32_t(std::stoul(items[size_t(index)]));
}

int ComPort::OpenPort() {
  const std::string name = DeviceName();
  if (TerminalOpen()) {
    feedback_.Error(name + " занят терминалом.\nСнимите отметку \"Открыть Com порт\" на странице "
                    "\"Программирование\".");
    return 1;
  }
  ClosePort();
  std::string why;
  switch (port_.Open(name, LineSettings{BaudRate()}, why)) {
    case PortOpenResult::Ok:
      break;
    case PortOpenResult::CannotOpen: {
      std::string text =
          "Не удаётся обнаружить " + name + "\nВозможно ресурс используется другой программой.";
      if (!why.empty()) text += "\n\n" + why;
      feedback_.Error(text);
      return 1;
    }
    case PortOpenResult::SettingsUnreadable:
      feedback_.Error("Ошибка в конфигурирование COM - порта!");
      return 2;
    case PortOpenResult::SettingsRefused:
      feedback_.Error("Ошибка в конфигурирование COM - порта!");
      return 3;
  }
  port_.Purge();
  // 1 ms per byte is the wire time of a byte down to 10 000 baud; below that a 200-byte answer
  // would outlast its own time-out, so the per-byte allowance grows to the byte's wire time.
  const uint32_t baud = BaudRate();
  const uint32_t perByte = baud >= 10000 ? 1 : (10000 + baud - 1) / baud;
  SetPortTimeouts(100, perByte, AnswerWaitMs(baud), perByte, 1);
  return 0;
}

uint32_t AnswerWaitMs(uint32_t baud) {
  // 100 ms at 115200, where the longest answer (207 bytes of a 200-byte ReadEEPROM) takes
  // 18 ms on the wire. A slower line adds how much longer that answer takes there, so that a
  // device keeps the same room to answer in whatever the speed: a device that waits for the
  // line to fall silent, or a converter that passes whole frames, answers later in proportion.
  constexpr uint64_t kLongestAnswerBits = (kReadChunk + 7) * 10;  // frame of 5, code, spare byte
  constexpr uint32_t kFastBaud = 115200;
  auto wireMs = [](uint32_t rate) { return uint32_t((kLongestAnswerBits * 1000 + rate - 1) / rate); };
  return baud >= kFastBaud || baud == 0 ? 100 : 100 + wireMs(baud) - wireMs(kFastBaud);
}

int ComPort::ClosePort() {
  StopTerminal();
  if (OnClose) OnClose();
  if (port_.IsOpen()) port_.Close();
  return 0;
}

void ComPort::SetPortTimeouts(uint32_t readInterval, uint32_t readTotalMultiplier,
                              uint32_t readTotalConstant, uint32_t writeTotalMultiplier,
                              uint32_t writeTotalConstant) {
  port_.SetTimeouts({readInterval, readTotalMultiplier, readTotalConstant, writeTotalMultiplier,
                     writeTotalConstant});
}

bool ComPort::StartTerminal(ComTransmit::ReceivedFn received, ComTransmit::CtsFn ctsChanged,
                            std::function<void()> stopping) {
  if (!port_.IsOpen()) return false;
  StopTerminal();
  terminalStopping_ = std::move(stopping);
  SetPortTimeouts(0, 1, 0, 0, 0);
  transmit_ = std::make_unique<ComTransmit>(port_, clock_, std::move(received),
                                            std::move(ctsChanged));
  return true;
}

void ComPort::StopTerminal() {
  if (!transmit_) return;
  if (terminalStopping_) terminalStopping_();
  transmit_->Stop();
  transmit_.reset();
  terminalStopping_ = nullptr;
}

bool ComPort::TerminalKey(uint8_t ch) { return transmit_ && transmit_->Append(ch); }

bool ComPort::TerminalSend(const uint8_t* bytes, size_t count) {
  return transmit_ && transmit_->Append(bytes, count);
}

}  // namespace zv
