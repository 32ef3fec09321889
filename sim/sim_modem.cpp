/*
 * Simulates a modem's command interpreter. CommandBytes gathers typed bytes into line_ and hands
 * each finished line to Answer, which matches the upper-cased command and writes framed replies. A
 * successful dial sets connected_ and dataMode_, and the caller then routes bytes through DataByte
 * until the guarded "+++" returns to command mode. Replies due later wait in held_ until Release
 * finds them due on the shared clock.
 */
#include "sim/sim_modem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zv::sim {

// Every answer is framed with CR LF on both sides, so "OK" becomes the six bytes "\r\nOK\r\n".
void SimModem::Put(const std::string& text, std::vector<uint8_t>& out) {
  const std::string framed = "\r\n" + text + "\r\n";
  out.insert(out.end(), framed.begin(), framed.end());
}

void SimModem::CommandBytes(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (echo_) out.push_back(b);
    // CR and LF each end a line, so a CR LF pair answers once: the second terminator finds line_
    // empty. Terminators are echoed like any other byte.
    if (b == '\r' || b == '\n') {
      if (!line_.empty()) Answer(line_, out);
      line_.clear();
    } else if (b == 0x08) {
      if (!line_.empty()) line_.pop_back();
    } else if (line_.size() < 200) {
      line_ += char(b);
    }
  }
}

void SimModem::Answer(const std::string& raw, std::vector<uint8_t>& out) {
  std::string line;
  for (char c : raw) line += char(std::toupper(uint8_t(c)));
  // Like a real modem, characters before "AT" (a "+++" typed in command mode) are ignored.
  const size_t at = line.find("AT");
  // toupper keeps the length, so `at` indexes raw as well and the log keeps the typed case.
  commands_.push_back(at == std::string::npos ? raw : raw.substr(at));
  if (at == std::string::npos) {
    Put("ERROR", out);
    return;
  }
  line.erase(0, at);
  const std::string body = line.substr(2);
  if (body.empty()) {
    Put("OK", out);
  } else if (body == "E0" || body == "E1") {
    echo_ = body == "E1";
    Put("OK", out);
  } else if (body == "I") {
    Put("VIREL-SIM GSM", out);
    Put("OK", out);
  } else if (body == "+CSQ") {
    Put("+CSQ: 21,0", out);
    Put("OK", out);
  } else if (body == "+CREG?") {
    Put("+CREG: 0,1", out);
    Put("OK", out);
  } else if (body == "+CPIN?") {
    Put(settings_.SimBlocked ? "+CPIN: SIM PUK" : PinReady() ? "+CPIN: READY" : "+CPIN: SIM PIN",
        out);
    Put("OK", out);
  } else if (body.rfind("+CPIN=", 0) == 0) {
    // The PIN comes from raw, so its case is kept; "xxAT+CPIN=1234" has at 2 and gives "1234".
    const std::string pin = raw.substr(at + 8);  // after "at+cpin="
    if (!settings_.SimBlocked && !settings_.SimPin.empty() && pin == settings_.SimPin) {
      pinEntered_ = true;
      wrongPins_ = 0;
      Put("OK", out);
    } else {
      // With PinTries 3 the third wrong PIN blocks the SIM; after that even the right PIN gets
      // ERROR, because SimBlocked is checked first.
      if (!settings_.SimBlocked && settings_.PinTries > 0 && ++wrongPins_ >= settings_.PinTries)
        settings_.SimBlocked = true;
      Put("ERROR", out);
    }
  } else if (body.rfind("+WIND=", 0) == 0) {
    Put("OK", out);
  } else if (body.rfind("D", 0) == 0) {
    // Every dial attempt counts, refused ones too; size below 2 is a bare "ATD".
    ++Calls;
    if (!PinReady() || settings_.SimBlocked || body.size() < 2) {
      Put("ERROR", out);
      return;
    }
    switch (settings_.Dial) {
      case DialOutcome::Connect:
        Put("+WIND: 2", out);
        if (settings_.ConnectMs) {
          std::vector<uint8_t> connect;
          Put("CONNECT 9600", connect);
          // The modem counts as connected and in data mode at once, although "CONNECT" only comes
          // ConnectMs later.
          held_.Hold(clock_.NowMs() + settings_.ConnectMs, std::move(connect));
        } else {
          Put("CONNECT 9600", out);
        }
        connected_ = dataMode_ = true;
        plusRun_ = 0;
        // The first '+' of an escape needs GuardMs of silence counted from the connect.
        lastDataByteAt_ = clock_.NowMs();
        break;
      case DialOutcome::Busy: Put("BUSY", out); break;
      case DialOutcome::NoCarrier: Put("NO CARRIER", out); break;
      case DialOutcome::Error: Put("ERROR", out); break;
      case DialOutcome::Silent: break;
    }
  } else if (body == "H" || body == "H0") {
    // With AnswerHangUp false there is no reply and the call stays up.
    if (!settings_.AnswerHangUp) return;
    connected_ = dataMode_ = false;
    Put("OK", out);
  } else if (body == "O" && connected_) {
    dataMode_ = true;
    Put("CONNECT 9600", out);
  } else {
    Put("ERROR", out);
  }
}

bool SimModem::DataByte(uint8_t byte, std::vector<uint8_t>& out) {
  const uint64_t now = clock_.NowMs();
  // Only the first '+' needs the silence; later ones in the run count at any pace. Any other byte
  // resets the run and goes through.
  const bool afterSilence = now - lastDataByteAt_ >= settings_.GuardMs;
  lastDataByteAt_ = now;
  if (byte == '+' && (plusRun_ > 0 || afterSilence)) {
    if (++plusRun_ == 3) {
      dataMode_ = false;
      plusRun_ = 0;
      line_.clear();
      Put("OK", out);
    }
    return true;
  }
  plusRun_ = 0;
  return false;
}

void SimModem::DropCarrier(std::vector<uint8_t>& out) {
  if (!connected_) return;
  connected_ = dataMode_ = false;
  Put("NO CARRIER", out);
}

std::string SimModem::BurstText(size_t count) {
  std::string text;
  text.reserve(count + 64);
  char line[64];
  for (unsigned n = 1; text.size() < count; ++n) {
    std::snprintf(line, sizeof line, "+CBURST: %06u,\"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\r\n", n);
    text += line;
  }
  text.resize(count);
  return text;
}

}  // namespace zv::sim
