#pragma once
// The device's boot loader: frames 0xDA L command parameters CRC (answers start with 0xAD),
// 0x52 escaping, the ones' complement of CRC-16/XMODEM; erase, write a 64-byte block
// (acknowledged by its address) and finish.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::sim {

uint16_t BootCrc(const uint8_t* bytes, size_t count);

class SimBootLoader {
 public:
  static constexpr uint32_t kProgramStart = 0x0400, kProgramEnd = 0xA000;  // 1024 … 40959

  SimBootLoader() : program_(kProgramEnd, 0xFF) {}

  // Feeds one line byte; a raw 0xDA always starts a new frame. A complete frame with a good CRC
  // is carried out and answered into `out`; a bad one is counted and ignored.
  void Receive(uint8_t byte, std::vector<uint8_t>& out);
  bool InFrame() const { return inFrame_; }

  int LoseAnswers = 0;  // the next N answers are swallowed
  const std::vector<uint8_t>& Program() const { return program_; }
  int Erases = 0, Blocks = 0, Finishes = 0, BadFrames = 0;

 private:
  void Carry(const std::vector<uint8_t>& frame, std::vector<uint8_t>& out);
  void AnswerFrame(uint8_t command, const std::vector<uint8_t>& params, std::vector<uint8_t>& out);

  std::vector<uint8_t> program_;
  std::vector<uint8_t> frame_;
  bool inFrame_ = false, escaped_ = false;
};

}  // namespace zv::sim
