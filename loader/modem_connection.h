#pragma once
// The AT dialog of remote loading: the modem's SIM, dialling the device's number, and hanging
// up. Failures are shown with caption "Ошибка"; steps go to the view's Label1.
#include <string>

#include "loader/loader_line.h"
#include "loader/loader_view.h"
#include "model/feedback.h"

namespace zv {

// What an answer line held: searched in this order after the expected text.
// "+WIND: 2" (call progress) shows "Ожидаем соединение" and does not end a wait.
enum class ModemAnswer { Expected, Error, SimPin, SimPuk, NoCarrier, Connect, Busy, Wind2, None };

class ModemConnection {
 public:
  ModemConnection(LoaderLine& line, Feedback& feedback, LoaderView& view)
      : line_(line), feedback_(feedback), view_(view) {}

  // Unlocks the SIM (sending the PIN only when the SIM asks for it), switches the modem's
  // indications on and dials `phone`. True once connected; a failure has been shown.
  bool Connect(const std::string& pin, const std::string& phone);
  // "+++" and "ath", up to three times; false (and shown) when the modem never agrees.
  bool HangUp();

  // Sends `command` with CR LF (nothing when empty) and waits up to `timeoutMs` for a line
  // holding `expected` or one of the modem's outcomes.
  ModemAnswer Command(const std::string& command, const std::string& expected, uint32_t timeoutMs);

 private:
  bool Fail(const char* text);

  LoaderLine& line_;
  Feedback& feedback_;
  LoaderView& view_;
};

}  // namespace zv
