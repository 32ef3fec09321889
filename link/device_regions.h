#pragma once
// Reading and writing device memory in chunks, and reading the address table.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "link/device_image.h"
#include "link/device_protocol.h"

namespace zv {

// The progress bar of a device operation: each chunk advances it and lets the window breathe.
class DeviceProgress {
 public:
  explicit DeviceProgress(Feedback& feedback) : feedback_(feedback) {}
  void Start(int max) {
    max_ = max;
    feedback_.SetProgressMax(max);
    Reset();
  }
  void Reset() {
    position_ = 0;
    feedback_.SetProgress(0);
  }
  // Programming writes the whole segment while the maximum is the size of its blocks: the bar
  // stays full once it is reached.
  void Advance(size_t n) {
    position_ += int(n);
    feedback_.SetProgress(max_ > 0 ? std::min(position_, max_) : position_);
    feedback_.KeepAlive();
  }

 private:
  Feedback& feedback_;
  int position_ = 0, max_ = 0;
};

// The highest address + length a write may reach: the device's memory ends at 98295, and the
// protocol's addresses have 16 bits.
constexpr uint32_t kWritableEnd = 0x10000;

// AddressTable, then the 86 bytes of the table. True when it worked; failures are reported.
[[nodiscard]] bool ReadAddressTable(const DeviceLink& link, DeviceImage& image);

// ReadEEPROM in chunks of at most 200 bytes. True when it worked; failures are reported.
[[nodiscard]] bool ReadRegion(const DeviceLink& link, uint8_t* destination, uint32_t address,
                              size_t length, DeviceProgress& progress);

// WriteEEPROM in chunks of at most 50 bytes; the address must be a multiple of 1024.
// True when it worked; failures are reported.
[[nodiscard]] bool WriteRegion(const DeviceLink& link, uint32_t address, size_t length,
                               const uint8_t* bytes, DeviceProgress& progress);

}  // namespace zv
