#pragma once
// Where the simulated transmitter keeps things in its 96 KiB memory (documented in
// sim/README.md). The fixed entries satisfy what the configurator requires of a device:
// the configuration segment starts at a multiple of 1024, entry 2 is the lowest area address,
// the table and every fixed area lie inside the 4000 bytes of the segment, and the device
// information (entry 1) lies outside it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::sim {

inline constexpr size_t kMemorySize = 96 * 1024;
inline constexpr int kEntryCount = 43;
inline constexpr uint16_t kDeviceInfoAddress = 0x0100;  // entry 1, outside the segment
inline constexpr uint16_t kSegmentStart = 0x0800;       // entry 23
inline constexpr uint16_t kSegmentSize = 4000;
inline constexpr uint16_t kTableAddress = kSegmentStart;  // the address table itself

struct FixedArea {
  int Entry;
  uint16_t Address, Size;
};
// The fixed areas in address order; the remote-command area (entry 26) is the last and open
// ended, so the areas that programming places follow it.
const std::vector<FixedArea>& FixedAreas();

// The address table of a device fresh from the factory (entries 1 … 43).
std::array<uint16_t, kEntryCount> FactoryTable();

// The factory memory: the table at kTableAddress, device information at entry 1, and an empty
// configuration (no destinations, events, SMS texts or time events) that a reader can decode.
std::vector<uint8_t> FactoryMemory(size_t memorySize, const std::array<uint8_t, 4>& deviceInfo);


}  // namespace zv::sim
