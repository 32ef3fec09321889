#pragma once
// The simulated Вирел-2 transmitter on the wire: it takes the bytes the configurator sends and
// produces the bytes the device would answer. It speaks the device frame protocol (with its
// engineer password, access, 96 KiB memory and address table, device information, key reader,
// voice chip), passes bytes to its GSM modem after AtCommandMode, answers the boot loader's
// frames and the AT commands of the loader's remote dial-up, and injects faults on demand.
// One instance is one device; nothing is shared between instances. Not thread-safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "sim/sim_boot_loader.h"
#include "sim/sim_memory_map.h"
#include "sim/sim_modem.h"
#include "sim/sim_voice_chip.h"

namespace zv::sim {

struct SimSettings {
  std::string Password;  // the engineer password (digits); empty = three 0xFF bytes
  std::array<uint8_t, 4> DeviceInfo{0x31, 14, 5, 6};  // type, level, version major, minor
  size_t MemorySize = kMemorySize;  // at least 8 KiB
  // A GSM modem sits on the line in front of the device (the loader's remote mode): AT text is
  // answered and a call carries the boot protocol. Otherwise text outside AT-command mode is
  // ignored, as the device itself does.
  bool DialUpModem = false;
  ModemSettings Modem;
};

// The default settings with the given engineer password.
inline SimSettings WithPassword(std::string password) {
  SimSettings s;
  s.Password = std::move(password);
  return s;
}

// Faults for the device frame protocol. The counted ones apply to requests whose code is
// `Command` (every request when -1) and count down as they are used.
struct FaultPlan {
  int Command = -1;
  int LoseAnswers = 0;     // no answer at all
  int ShortAnswers = 0;    // the answer without its last two bytes
  int CorruptSums = 0;     // the answer with a wrong sum
  int BusyAnswers = 0;     // error 2 ("busy") instead of carrying the request out
  int ShortData = 0;       // a valid answer with one data byte fewer than it should have
  int WrongCode = 0;       // a valid answer with an unexpected answer code
  // Every N-th WriteEEPROM since the start stores its middle byte inverted and still answers
  // done (0: none).
  int CorruptEveryWrite = 0;
  // Error `ErrorCode` for every request with code `ErrorCommand` (-1: none).
  int ErrorCommand = -1;
  uint8_t ErrorCode = 0;
  int DeadAfterFrames = -1;  // after N answered frames the line stays silent (-1: never)
  int DropCarrierAfterBlocks = -1;  // remote loading: NO CARRIER after N written blocks
};

class SimDevice {
 public:
  explicit SimDevice(Clock& clock, SimSettings settings = {});

  // Bytes from the line.
  void Receive(const uint8_t* bytes, size_t count);
  // Bytes for the line, oldest first; returns at most `max` and removes them.
  size_t TakeOutput(uint8_t* out, size_t max);
  // Answers held back until a later time (late acknowledgements, a slow erase, a slow
  // connect) join the output when their time has come.
  size_t OutputPending();
  void ClearOutput() {
    output_.clear();
    outputTaken_ = 0;
  }

  // CTS as the device drives it: on while its modem is in AT-command mode.
  bool Cts() const { return atMode_; }
  bool AtCommandMode() const { return atMode_; }
  bool HasAccess() const { return access_; }

  // The modem talks on its own while the device passes it through (AT-command mode): one
  // unsolicited line ("\r\n<text>\r\n", e.g. "RING"), or a burst of `count` bytes of text lines
  // (SimModem::BurstText). False, with nothing sent, while the mode is off.
  bool ModemSays(const std::string& text);
  bool ModemBurst(size_t count);

  FaultPlan Faults;

  // Memory (of SimSettings::MemorySize bytes). Loading replaces it and checks the size.
  std::vector<uint8_t>& Memory() { return memory_; }
  bool LoadMemory(const std::string& path, std::string& error);
  bool SaveMemory(const std::string& path, std::string& error) const;
  bool MemoryChanged() const { return changed_; }
  void MarkSaved() { changed_ = false; }
  uint16_t Entry(int n) const;
  uint16_t TableAddress() const;
  // Writes type, level and version into the device-information area.
  void SetDeviceInfo(const std::array<uint8_t, 4>& info);

  // The touch-memory reader.
  void PresentKey(const std::array<uint8_t, 6>& key) {
    key_ = key;
    keyOnce_ = false;
  }
  // A key that is read once and then taken away from the reader.
  void PresentKeyOnce(const std::array<uint8_t, 6>& key) {
    key_ = key;
    keyOnce_ = true;
  }
  void RemoveKey() { key_.reset(); }

  // Writes user slot `number` (1..32) of the three user tables: its flags, six key bytes and
  // three password bytes as the device keeps them. False for a number outside 1..32.
  bool SeedUser(int number, uint8_t flags, const std::array<uint8_t, 6>& key,
                const std::array<uint8_t, 3>& password);

  SimVoiceChip& Voice() { return voice_; }
  SimModem& Modem() { return modem_; }
  SimBootLoader& Boot() { return boot_; }

  int FramesAnswered = 0, Restarts = 0;
  std::vector<uint8_t> RequestLog;  // the code of every valid request frame, in order

 private:
  enum class Input { Idle, DeviceFrame, BootFrame };
  void Byte(uint8_t b);
  void DeviceFrameByte(uint8_t b);
  void Request(uint8_t code, const uint8_t* data, size_t length);
  std::vector<uint8_t> Carry(uint8_t code, const uint8_t* data, size_t length);
  void SendAnswer(uint8_t requestCode, std::vector<uint8_t> body);
  bool Counted(int& counter, uint8_t code);

  Clock& clock_;
  SimSettings settings_;
  std::vector<uint8_t> memory_;
  std::vector<uint8_t> output_;
  size_t outputTaken_ = 0;  // bytes at the front of output_ already taken
  std::vector<uint8_t> frame_;
  Input input_ = Input::Idle;
  bool access_ = false, atMode_ = false, changed_ = false;
  std::optional<std::array<uint8_t, 6>> key_;
  bool keyOnce_ = false;
  SimVoiceChip voice_;
  SimModem modem_;
  SimBootLoader boot_;
  int blocksInCall_ = 0;
  int writes_ = 0;  // WriteEEPROM requests carried out
  uint64_t lastByteAt_ = 0;
};

}  // namespace zv::sim
