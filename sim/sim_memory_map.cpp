#include "sim/sim_memory_map.h"

#include <algorithm>

namespace zv::sim {
namespace {

constexpr uint16_t kFirstArea = kTableAddress + 0x60;  // entry 2, above the 86-byte table

}  // namespace

const std::vector<FixedArea>& FixedAreas() {
  static const std::vector<FixedArea> areas = [] {
    const std::pair<int, uint16_t> sizes[] = {
        {2, 5},  {4, 28}, {5, 32},  {6, 16},  {10, 32},  {11, 4}, {12, 2},  {13, 4},
        {14, 4}, {15, 8}, {20, 96}, {25, 112}, {28, 16}, {29, 8}, {30, 2},  {31, 4},
        {35, 192}, {42, 8}, {43, 8}, {26, 0}};
    std::vector<FixedArea> list;
    uint16_t address = kFirstArea;
    for (auto [entry, size] : sizes) {
      list.push_back({entry, address, size});
      address = uint16_t((address + size + 1) & ~1);  // every area starts at an even address
    }
    return list;
  }();
  return areas;
}

std::array<uint16_t, kEntryCount> FactoryTable() {
  std::array<uint16_t, kEntryCount> table{};
  auto entry = [&](int n) -> uint16_t& { return table[size_t(n - 1)]; };
  entry(1) = kDeviceInfoAddress;
  for (const FixedArea& area : FixedAreas()) entry(area.Entry) = area.Address;
  entry(23) = kSegmentStart;
  entry(37) = kSegmentStart + kSegmentSize;
  return table;
}

std::vector<uint8_t> FactoryMemory(size_t memorySize, const std::array<uint8_t, 4>& deviceInfo) {
  std::vector<uint8_t> memory(memorySize, 0);
  auto table = FactoryTable();
  auto entry = [&](int n) -> uint16_t& { return table[size_t(n - 1)]; };

  // The empty configuration: each placed area holds what programming writes for empty lists,
  // one after the other from the end of the remote-command area.
  uint16_t address = entry(26);
  auto put = [&](int n, std::vector<uint8_t> bytes) {
    if (n) entry(n) = address;
    std::copy(bytes.begin(), bytes.end(), memory.begin() + address);
    address = uint16_t((address + bytes.size() + 1) & ~1);
  };
  put(26, {1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});  // command 1, no phones, no password
  put(18, {0xFF});                             // no events
  put(32, {1, 1, 1, 1, 1, 0, 0xFF, 0x00});     // every loop on one empty interval table
  std::vector<uint8_t> relays;
  for (int group = 0; group < 3; ++group) {
    std::vector<uint8_t> block{0};
    for (int list = 0; list < 5; ++list) {
      const int items = list == 4 ? 6 : 1;
      block.push_back(uint8_t(items * 2));
      for (int i = 0; i < items; ++i) block.insert(block.end(), {0x78, 0x01});
    }
    block[0] = uint8_t(block.size() - 1);  // contact set: bit 7 clear
    relays.insert(relays.end(), block.begin(), block.end());
  }
  put(33, relays);
  put(34, {0xFF});                 // no reactions
  put(17, {0x00, 0x00});           // no destinations
  put(27, {0xFF, 0xFF, 0xFF});     // no SMS texts
  put(40, {0xFF, 0x00, 0xFF});     // no time events and no setup information
  entry(41) = address;

  // Empty user slots, as programming writes them.
  const auto fixed = FixedAreas();
  auto areaOf = [&](int n) {
    return std::find_if(fixed.begin(), fixed.end(), [n](const FixedArea& a) { return a.Entry == n; })->Address;
  };
  std::fill_n(memory.begin() + areaOf(10), 31, 0x40);
  memory[areaOf(10) + 31] = 0x80;
  std::fill_n(memory.begin() + areaOf(20), 96, 0xFF);

  for (int n = 1; n <= kEntryCount; ++n) {
    memory[kTableAddress + 2 * (n - 1)] = uint8_t(entry(n));
    memory[kTableAddress + 2 * (n - 1) + 1] = uint8_t(entry(n) >> 8);
  }
  std::copy(deviceInfo.begin(), deviceInfo.end(), memory.begin() + kDeviceInfoAddress);
  return memory;
}

}  // namespace zv::sim
