/*
 * Drives the modem with AT commands over the LoaderLine: each Command drains stale input, sends
 * one line and scans the text lines that come back. Connect checks the SIM, unlocks it with the
 * PIN only when asked, turns indications on and dials. HangUp escapes to command mode with "+++"
 * between guard pauses and then sends "ath". Every failure is reported through Feedback and
 * returns false.
 */
#include "loader/modem_connection.h"

#include <utility>

namespace zv {
namespace {

constexpr uint32_t kPinQueryMs = 2000, kShortAnswerMs = 1000, kDialMs = 30000, kGuardMs = 2000;
constexpr int kHangUpTries = 3;

ModemAnswer Classify(const std::string& line, const std::string& expected) {
  static const std::pair<const char*, ModemAnswer> outcomes[] = {
      {"ERROR", ModemAnswer::Error},           {"SIM PIN", ModemAnswer::SimPin},
      {"SIM PUK", ModemAnswer::SimPuk},        {"NO CARRIER", ModemAnswer::NoCarrier},
      {"CONNECT", ModemAnswer::Connect},       {"BUSY", ModemAnswer::Busy},
      {"+WIND: 2", ModemAnswer::Wind2}};
  // The expected text wins over the outcomes: while dialling with "+WIND: 2" expected, that line
  // gives Expected and not Wind2. Matches are substrings, so "+CME ERROR: 10" gives Error and
  // "CONNECT 9600" gives Connect.
  if (!expected.empty() && line.find(expected) != std::string::npos) return ModemAnswer::Expected;
  for (const auto& [text, answer] : outcomes)
    if (line.find(text) != std::string::npos) return answer;
  return ModemAnswer::None;
}

}  // namespace

ModemAnswer ModemConnection::Command(const std::string& command, const std::string& expected,
                                 uint32_t timeoutMs) {
  // An empty command only goes on waiting, so lines that arrived after the previous command are
  // kept.
  if (!command.empty()) {
    line_.Drain();
    line_.SendText(command + "\r\n");
  }
  Clock& clock = line_.Time();
  const uint64_t start = clock.NowMs();
  for (;;) {
    line_.Poll();
    auto& lines = line_.Lines();
    while (!lines.empty()) {
      const std::string text = std::move(lines.front());
      lines.pop_front();
      const ModemAnswer answer = Classify(text, expected);
      // The network's call progress is shown while the wait goes on.
      if (answer == ModemAnswer::Wind2)
        view_.ShowStep("Ожидаем соединение");
      else if (answer != ModemAnswer::None)
        return answer;
    }
    // A timeout gives None, which every caller treats as a failure.
    if (clock.NowMs() - start >= timeoutMs) return ModemAnswer::None;
    line_.Idle();
  }
}

bool ModemConnection::Fail(const char* text) {
  feedback_.Error(text);
  return false;
}

bool ModemConnection::Connect(const std::string& pin, const std::string& phone) {
  // Both go into AT commands: anything but the characters they may hold is refused.
  const bool pinUsable = pin.find_first_not_of("0123456789") == std::string::npos;
  if (phone.empty() || phone.find_first_not_of("0123456789+*#") != std::string::npos)
    return Fail("Ошибка инициализации звонка");
  view_.ShowStep("Инициализация Sim");
  switch (Command("at+cpin?", "READY", kPinQueryMs)) {
    case ModemAnswer::Expected:
      break;
    case ModemAnswer::SimPuk:
      return Fail("Sim карта заблокирована - нужен PUK код.");
    case ModemAnswer::SimPin:
      // Only a SIM that asks gets a PIN, and never an empty one: a wrong try brings a SIM
      // closer to wanting its PUK.
      if (pin.empty() || !pinUsable || Command("at+cpin=" + pin, "OK", kShortAnswerMs) != ModemAnswer::Expected)
        return Fail("Pin код неверен");
      break;
    default:
      return Fail("Ошибка инициализации модема");
  }
  if (Command("at+wind=255", "OK", kShortAnswerMs) != ModemAnswer::Expected)
    return Fail("Ошибка инициализации модема");

  view_.ShowStep("Набор номера");
  // Expected here means call progress was seen; it and any other unlisted answer fall to the
  // default branch, which waits up to another 30 s for CONNECT.
  switch (Command("atd" + phone, "+WIND: 2", kDialMs)) {
    case ModemAnswer::Error:
      return Fail("Ошибка инициализации звонка");
    case ModemAnswer::NoCarrier:
    case ModemAnswer::None:
      return Fail("Абонент не в зоне действия");
    case ModemAnswer::Busy:
      return Fail("Номер занят");
    case ModemAnswer::Connect:
      break;
    default:
      if (Command("", "CONNECT", kDialMs) != ModemAnswer::Expected)
        return Fail("Неудаётся установить соединение");
  }
  // Clears the assembler's carrier-lost state, which WaitAnswer checks, so a state left from
  // before the call does not end the first wait.
  line_.Answers().ClearCarrierLost();
  return true;
}

bool ModemConnection::HangUp() {
  view_.ShowStep("Завершаем соединение");
  line_.Drain();
  for (int i = 0; i < kHangUpTries; ++i) {
    // The pauses around "+++" give the guard times the modem needs to take it as an escape and not
    // as data, and Pause keeps the window alive meanwhile.
    line_.Pause(kGuardMs);
    line_.Drain();
    line_.SendText("+++");
    line_.Pause(kGuardMs);
    if (Command("ath", "OK", kShortAnswerMs) == ModemAnswer::Expected) return true;
  }
  return Fail("Неудаётся завершить соединение");
}

}  // namespace zv
