/*
 * Answers block questions about the image by scanning for bytes other than 0xFF; BlockCount and
 * DataRange walk the programmable range in 64-byte steps, 624 blocks.
 */
#include "loader/firmware_image.h"

#include <algorithm>

namespace zv {

bool FirmwareImage::BlockHasData(uint32_t address) const {
  const auto begin = Bytes.begin() + address;
  // The caller must pass an address whose 64 bytes lie inside Bytes.
  return std::any_of(begin, begin + kBootBlockSize, [](uint8_t b) { return b != 0xFF; });
}

void FirmwareImage::ClearBlock(uint32_t address) {
  std::fill_n(Bytes.begin() + address, kBootBlockSize, uint8_t(0xFF));
}

int FirmwareImage::BlockCount() const {
  int count = 0;
  for (uint32_t a = kProgramStart; a < kProgramEnd; a += kBootBlockSize) count += BlockHasData(a);
  return count;
}

bool FirmwareImage::DataRange(uint32_t& first, uint32_t& last) const {
  bool found = false;
  for (uint32_t a = kProgramStart; a < kProgramEnd; a += kBootBlockSize) {
    if (!BlockHasData(a)) continue;
    // first is set at the first block with data and last at every such block, so both stay
    // untouched when none is found.
    if (!found) first = a;
    last = a;
    found = true;
  }
  return found;
}

}  // namespace zv
