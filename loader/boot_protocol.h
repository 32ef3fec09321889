#pragma once
// The device boot loader's framed protocol. Requests: 0xDA, L, command, L parameter bytes, CRC
// high, CRC low; answers start with 0xAD. The CRC is CRC-16/XMODEM over start, L, command and
// parameters, sent as its ones' complement. Every byte after the start byte is escaped: 0xDA
// and 0x52 (in answers also 0xAD) travel as 0x52 followed by the byte XOR 0x52, so a raw start
// byte always begins a new frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

inline constexpr uint8_t kBootRequestStart = 0xDA;
inline constexpr uint8_t kBootAnswerStart = 0xAD;
inline constexpr uint8_t kBootEscape = 0x52;
inline constexpr uint8_t kBootErase = 128;
inline constexpr uint8_t kBootWrite = 33;
inline constexpr uint8_t kBootFinish = 34;

uint16_t BootCrc(const uint8_t* bytes, size_t count);

// The wire bytes of a frame that starts with `start` (escaped, CRC appended).
std::vector<uint8_t> BuildBootFrame(uint8_t start, uint8_t command, const std::vector<uint8_t>& params);
inline std::vector<uint8_t> BuildBootRequest(uint8_t command, const std::vector<uint8_t>& params) {
  return BuildBootFrame(kBootRequestStart, command, params);
}
// A write request for the 64 bytes at `data`, to the block at `address`.
std::vector<uint8_t> BuildBlockWrite(uint32_t address, const uint8_t* data);

struct BootAnswer {
  uint8_t Command = 0;
  std::vector<uint8_t> Params;
};

// Assembles the device's answers from the bytes read, and watches the same bytes as text
// lines for the modem's "NO CARRIER". A frame with a bad CRC, or an acknowledgement that does
// not name a block of the programmable range, counts as faulty.
class BootAnswerAssembler {
 public:
  // Feeds bytes; complete good answers are appended to `answers`.
  void Feed(const uint8_t* bytes, size_t count, std::vector<BootAnswer>& answers);

  int Faulty() const { return faulty_; }
  // Counts an answer the caller found wrong (e.g. an acknowledgement of a block never sent).
  void CountFaulty() { ++faulty_; }
  bool CarrierLost() const { return carrierLost_; }
  void ClearCarrierLost() { carrierLost_ = false; }

 private:
  void FrameByte(uint8_t byte, std::vector<BootAnswer>& answers);
  void LineByte(uint8_t byte);

  std::vector<uint8_t> frame_;
  bool inFrame_ = false, escaped_ = false;
  std::string line_;
  bool carrierLost_ = false;
  int faulty_ = 0;
};

}  // namespace zv
