#pragma once
// A GSM modem as the configurator meets it: the device's own modem behind AtCommandMode (the
// terminal types AT commands) and the modem of the loader's remote mode (PIN, dialling, a data
// call that carries the boot protocol, "+++" and "ath"). Echo is on; answers are
// "\r\n<text>\r\n".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/clock.h"
#include "sim/held_output.h"

namespace zv::sim {

enum class DialOutcome { Connect, Busy, NoCarrier, Error, Silent };

struct ModemSettings {
  std::string SimPin;          // empty: the SIM asks for no PIN
  bool SimBlocked = false;     // the SIM wants its PUK
  DialOutcome Dial = DialOutcome::Connect;
  uint32_t GuardMs = 1000;     // silence around "+++"
  int PinTries = 0;            // wrong PINs after which the SIM wants its PUK (0: never)
  uint32_t ConnectMs = 0;      // "CONNECT" comes this long after "+WIND: 2"
  bool AnswerHangUp = true;    // false: "ath" is swallowed
};

class SimModem {
 public:
  SimModem(Clock& clock, ModemSettings settings) : clock_(clock), settings_(std::move(settings)) {}

  // Command mode: takes typed bytes, echoes them and answers complete lines into `out`. After
  // a line that connects a call the caller sends further bytes to DataByte.
  void CommandBytes(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out);
  // Data mode: watches for the "+++" escape (with its guard times); true when the byte was part
  // of it and must not reach the remote side.
  bool DataByte(uint8_t byte, std::vector<uint8_t>& out);
  // The call ends from the far side.
  void DropCarrier(std::vector<uint8_t>& out);
  // Moves held-back answers that are due to `out`.
  void Release(std::vector<uint8_t>& out) { held_.Release(clock_.NowMs(), out); }
  // A line the modem sends by itself ("RING", "+CMTI: ..."), framed as its answers are.
  void Unsolicited(const std::string& text, std::vector<uint8_t>& out) { Put(text, out); }
  // `count` bytes of numbered text lines ending in CR LF, the last one cut short where the
  // count ends: modem output that a test can predict byte for byte.
  static std::string BurstText(size_t count);

  bool Connected() const { return connected_; }   // a data call is up
  bool DataMode() const { return dataMode_; }     // bytes go to the far side
  bool PinReady() const { return settings_.SimPin.empty() || pinEntered_; }
  bool SimBlocked() const { return settings_.SimBlocked; }
  const std::vector<std::string>& Commands() const { return commands_; }  // every line received, from its "AT" on
  int Calls = 0;

 private:
  void Answer(const std::string& line, std::vector<uint8_t>& out);
  static void Put(const std::string& text, std::vector<uint8_t>& out);

  Clock& clock_;
  ModemSettings settings_;
  std::string line_;
  bool echo_ = true, pinEntered_ = false, connected_ = false, dataMode_ = false;
  int plusRun_ = 0, wrongPins_ = 0;
  HeldOutput held_;
  uint64_t lastDataByteAt_ = 0;
  std::vector<std::string> commands_;
};

}  // namespace zv::sim
