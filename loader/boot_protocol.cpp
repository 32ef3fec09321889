/*
 * Builds request frames for the boot loader and reassembles its answers from a byte stream.
 * BuildBootFrame lays out start byte, length, command, parameters and the complemented BootCrc,
 * then escapes every byte after the start byte. BuildBlockWrite wraps a 3-byte block address and
 * 64 data bytes into such a request. BootAnswerAssembler keeps its partial frame, escape flag and
 * text line between Feed calls, so the bytes of a frame may arrive split at any point.
 */
#include "loader/boot_protocol.h"

#include "loader/firmware_image.h"

namespace zv {
namespace {

// A frame longer than this is abandoned (the longest the device sends is far shorter).
constexpr size_t kMaxAnswerFrame = 200;
// The line watch keeps at most this many characters of a line.
constexpr size_t kMaxWatchedLine = 15;

// Requests escape their own start byte and the escape; answers escape both start bytes.
bool NeedsEscape(uint8_t start, uint8_t b) {
  return b == kBootRequestStart || b == kBootEscape || (start == kBootAnswerStart && b == start);
}

}  // namespace

uint16_t BootCrc(const uint8_t* bytes, size_t count) {
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    crc ^= uint16_t(bytes[i] << 8);
    // CRC-16 with polynomial 0x1021 and initial value 0, most significant bit first; an empty
    // input gives 0.
    for (int bit = 0; bit < 8; ++bit) crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

std::vector<uint8_t> BuildBootFrame(uint8_t start, uint8_t command, const std::vector<uint8_t>& params) {
  std::vector<uint8_t> frame{start, uint8_t(params.size()), command};
  frame.insert(frame.end(), params.begin(), params.end());
  // The CRC covers the unescaped bytes, start byte included, and is appended complemented, high
  // byte first.
  const uint16_t crc = uint16_t(~BootCrc(frame.data(), frame.size()));
  frame.push_back(uint8_t(crc >> 8));
  frame.push_back(uint8_t(crc));
  std::vector<uint8_t> wire{start};
  wire.reserve(frame.size() + 8);
  // From index 1 on, every byte may be escaped, length, command and CRC bytes included, so a raw
  // start byte appears only at the front.
  for (size_t i = 1; i < frame.size(); ++i) {
    if (NeedsEscape(start, frame[i])) {
      wire.push_back(kBootEscape);
      wire.push_back(uint8_t(frame[i] ^ kBootEscape));
    } else {
      wire.push_back(frame[i]);
    }
  }
  return wire;
}

std::vector<uint8_t> BuildBlockWrite(uint32_t address, const uint8_t* data) {
  std::vector<uint8_t> params{uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address)};
  // With 67 parameter bytes the frame is 72 bytes before escaping: start, length 67, command,
  // parameters and two CRC bytes.
  params.insert(params.end(), data, data + 64);
  return BuildBootRequest(kBootWrite, params);
}

void BootAnswerAssembler::Feed(const uint8_t* bytes, size_t count, std::vector<BootAnswer>& answers) {
  for (size_t i = 0; i < count; ++i) {
    // Each byte goes to both the line watch and the frame parser, since modem text and frames
    // share one stream.
    LineByte(bytes[i]);
    FrameByte(bytes[i], answers);
  }
}

void BootAnswerAssembler::LineByte(uint8_t byte) {
  if (byte == '\r' || byte == '\n') {
    // carrierLost_ stays set until ClearCarrierLost is called.
    if (line_.find("NO CARRIER") != std::string::npos) carrierLost_ = true;
    line_.clear();
    return;
  }
  line_ += char(byte);
  // Once more than 15 characters pile up without a line end, they are dropped and collection
  // starts over from the next character.
  if (line_.size() > kMaxWatchedLine) line_.clear();
}

void BootAnswerAssembler::FrameByte(uint8_t byte, std::vector<BootAnswer>& answers) {
  // A raw start byte always opens a new frame and drops any partial one.
  if (byte == kBootAnswerStart) {
    frame_.assign(1, byte);
    inFrame_ = true;
    escaped_ = false;
    return;
  }
  if (!inFrame_) return;
  if (escaped_) {
    byte ^= kBootEscape;
    escaped_ = false;
  } else if (byte == kBootEscape) {
    escaped_ = true;
    return;
  }
  frame_.push_back(byte);
  // An overlong frame is dropped without counting as faulty; a length byte above 195 can never
  // complete, since the frame would need more than 200 bytes.
  if (frame_.size() > kMaxAnswerFrame) {
    inFrame_ = false;
    return;
  }
  // A frame is complete when it holds the start byte, L, the command, L parameters and two CRC
  // bytes; with L = 3 that is at 8 bytes.
  if (frame_.size() < 2 || frame_.size() < size_t(frame_[1]) + 5) return;
  inFrame_ = false;
  const size_t body = frame_.size() - 2;
  const uint16_t sent = uint16_t(frame_[body] << 8 | frame_[body + 1]);
  if (uint16_t(~BootCrc(frame_.data(), body)) != sent) {
    ++faulty_;
    return;
  }
  // The parameters are the bytes between the command and the CRC.
  BootAnswer answer{frame_[2], std::vector<uint8_t>(frame_.begin() + 3, frame_.begin() + std::ptrdiff_t(body))};
  if (answer.Command == kBootWrite) {
    // An acknowledgement names a block of the programmable range, nothing else.
    const auto& p = answer.Params;
    // Because only exactly three parameters with a block address pass, the receiver can read
    // p[0..2] and index per-block tables by that address.
    if (p.size() != 3 || !IsBlockAddress(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])) {
      ++faulty_;
      return;
    }
  }
  answers.push_back(std::move(answer));
}

}  // namespace zv
