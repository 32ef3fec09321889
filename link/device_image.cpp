/*
 * Keeps the address table as little-endian 16-bit words, entry n at byte 2 * (n - 1), together
 * with the blocks programming writes, which MergeBlocks sorts by address and joins where they
 * touch.
 */
#include "link/device_image.h"

#include <algorithm>

#include "model/byte_order.h"

namespace zv {

uint16_t DeviceImage::Entry(int n) const {
  // Entries outside 1..kAddressEntries read as 0.
  if (n < 1 || n > kAddressEntries) return 0;
  return GetLe16(&AddressTableImage[2 * (n - 1)]);
}

void DeviceImage::SetEntry(int n, uint16_t value) {
  if (n < 1 || n > kAddressEntries) return;
  SetLe16(&AddressTableImage[2 * (n - 1)], value);
}

void DeviceImage::AddBlock(int n, uint32_t address, const uint8_t* bytes, size_t length) {
  // Address 0 takes entry n's current value; a given address is also stored into entry n unless n
  // is 0.
  if (address == 0) {
    address = Entry(n);
  } else if (n != 0) {
    SetEntry(n, uint16_t(address));
  }
  // ImageEnd moves past the block, rounded up to even: 5 bytes at 0x100 give 0x106, and 4 bytes
  // give 0x104.
  if (address + length >= ImageEnd) ImageEnd = uint32_t(address + length + 1) & ~1u;
  BlockTotal += uint32_t(length);
  BlockList.push_back({address, std::vector<uint8_t>(bytes, bytes + length)});
}

void DeviceImage::MergeBlocks() {
  // Stable, so blocks at one address keep the order they were added in.
  std::stable_sort(BlockList.begin(), BlockList.end(),
                   [](const ImageBlock& a, const ImageBlock& b) { return a.Address < b.Address; });
  size_t i = 0;
  while (i + 1 < BlockList.size()) {
    ImageBlock& first = BlockList[i];
    ImageBlock& next = BlockList[i + 1];
    if (next.Address == first.Address + first.Bytes.size()) {
      first.Bytes.insert(first.Bytes.end(), next.Bytes.begin(), next.Bytes.end());
      BlockList.erase(BlockList.begin() + ptrdiff_t(i) + 1);
    } else {
      ++i;
    }
  }
}

std::optional<size_t> DeviceImage::AreaPointer(int n) const {
  uint16_t area = Entry(n), base = Entry(entry::PinCode);
  if (area < base) return std::nullopt;
  return size_t(area - base);
}

}  // namespace zv
