#pragma once
// The device memory image of one operation: the address table and, while programming, the
// blocks collected for the configuration segment.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

constexpr int kAddressEntries = 43;
constexpr int kAddressTableSize = 2 * kAddressEntries;
constexpr uint32_t kConfigSegmentSize = 4000;
constexpr uint32_t kWriteSegmentSize = 1024;

// Entry numbers of the address table that the configurator itself relies on.
namespace entry {
constexpr int DeviceInfo = 1;
constexpr int PinCode = 2;  // also the lowest area address
constexpr int VoiceMessageLengths = 5;
constexpr int ConfigSegment = 23;
constexpr int ReadBackEnd = 37;
constexpr int ImageEnd = 41;
}  // namespace entry

struct ImageBlock {
  uint32_t Address = 0;
  std::vector<uint8_t> Bytes;
};

class DeviceImage {
 public:
  uint16_t TableAddress = 0;
  std::array<uint8_t, kAddressTableSize> AddressTableImage{};

  std::vector<ImageBlock> BlockList;
  uint32_t ImageEnd = 0;    // first address after the highest block end, always even
  uint32_t BlockTotal = 0;  // sum of the lengths of the blocks added in the run

  // Entries are numbered 1 to 43 and kept low byte first.
  uint16_t Entry(int n) const;
  void SetEntry(int n, uint16_t value);

  // Adds a block at `address`, or at the address in entry n when `address` is 0; a nonzero
  // address with n != 0 is published in entry n (placed areas).
  void AddBlock(int n, uint32_t address, const uint8_t* bytes, size_t length);
  // Sorts by address and joins blocks that follow each other without a gap.
  void MergeBlocks();

  // Position of area n inside an image read from the address in entry 2; nothing when the
  // area lies below entry 2.
  std::optional<size_t> AreaPointer(int n) const;
};

}  // namespace zv
