#include "sim/sim_boot_loader.h"

#include <algorithm>

namespace zv::sim {

uint16_t BootCrc(const uint8_t* bytes, size_t count) {
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    crc ^= uint16_t(bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

void SimBootLoader::Receive(uint8_t byte, std::vector<uint8_t>& out) {
  if (byte == 0xDA) {
    frame_.assign(1, byte);
    inFrame_ = true;
    escaped_ = false;
    return;
  }
  if (!inFrame_) return;
  if (escaped_) {
    byte ^= 0x52;
    escaped_ = false;
  } else if (byte == 0x52) {
    escaped_ = true;
    return;
  }
  frame_.push_back(byte);
  if (frame_.size() >= 2 && frame_.size() == size_t(frame_[1]) + 5) {
    inFrame_ = false;
    Carry(frame_, out);
  }
}

void SimBootLoader::Carry(const std::vector<uint8_t>& frame, std::vector<uint8_t>& out) {
  const size_t body = frame.size() - 2;
  const uint16_t sent = uint16_t(frame[body] << 8 | frame[body + 1]);
  if (uint16_t(~BootCrc(frame.data(), body)) != sent) {
    ++BadFrames;
    return;
  }
  const uint8_t command = frame[2];
  const uint8_t* params = frame.data() + 3;
  const size_t length = frame[1];
  switch (command) {
    case 128:
      std::fill(program_.begin(), program_.end(), 0xFF);
      ++Erases;
      AnswerFrame(128, {}, out);
      break;
    case 33: {
      if (length != 67) return;
      const uint32_t address = uint32_t(params[0]) << 16 | params[1] << 8 | params[2];
      if (address < kProgramStart || address + 64 > kProgramEnd || address % 64) return;
      std::copy(params + 3, params + 67, program_.begin() + address);
      ++Blocks;
      AnswerFrame(33, {params[0], params[1], params[2]}, out);
      break;
    }
    case 34:
      ++Finishes;
      AnswerFrame(34, {}, out);
      break;
    default:
      break;
  }
}

void SimBootLoader::AnswerFrame(uint8_t command, const std::vector<uint8_t>& params,
                                std::vector<uint8_t>& out) {
  if (LoseAnswers > 0) {
    --LoseAnswers;
    return;
  }
  std::vector<uint8_t> frame{0xAD, uint8_t(params.size()), command};
  frame.insert(frame.end(), params.begin(), params.end());
  const uint16_t crc = uint16_t(~BootCrc(frame.data(), frame.size()));
  frame.push_back(uint8_t(crc >> 8));
  frame.push_back(uint8_t(crc));
  out.push_back(0xAD);
  for (size_t i = 1; i < frame.size(); ++i) {
    const uint8_t b = frame[i];
    if (b == 0xAD || b == 0xDA || b == 0x52) {
      out.push_back(0x52);
      out.push_back(uint8_t(b ^ 0x52));
    } else {
      out.push_back(b);
    }
  }
}

}  // namespace zv::sim
