#pragma once
// The program-memory image that the loader builds from a firmware file and sends in blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

inline constexpr size_t kFirmwareImageSize = 100000;
// The programmable range, sent in blocks of 64 bytes aligned to 64.
inline constexpr uint32_t kProgramStart = 0x0400;
inline constexpr uint32_t kProgramEnd = 0xA000;  // one past 0x9FFF
inline constexpr uint32_t kBootBlockSize = 64;
inline constexpr uint32_t kLastBlockAddress = kProgramEnd - kBootBlockSize;

struct FirmwareImage {
  std::vector<uint8_t> Bytes = std::vector<uint8_t>(kFirmwareImageSize, 0xFF);

  // A block is sent when at least one of its bytes is not 0xFF.
  bool BlockHasData(uint32_t address) const;
  // Marks an acknowledged block done by setting it back to 0xFF.
  void ClearBlock(uint32_t address);
  int BlockCount() const;
  // The first and the last block address holding data; false when there is none.
  bool DataRange(uint32_t& first, uint32_t& last) const;
};

// True for an address that names a block of the programmable range.
inline bool IsBlockAddress(uint32_t address) {
  return address >= kProgramStart && address <= kLastBlockAddress && address % kBootBlockSize == 0;
}

}  // namespace zv
