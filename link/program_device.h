#pragma once
// Programming the device ("Загрузить"): every area of the configuration is built into the
// 4000-byte configuration segment and written in one pass.
#include <functional>

#include "link/device_areas.h"
#include "link/device_protocol.h"
#include "link/setup_info.h"
#include "model/configuration.h"

namespace zv {

struct ProgramOptions {
  LineGains Gains;                    // the hidden fields of the programming page
  std::function<void()> UpdateTitle;  // the window caption after ConfigStamp changed
  std::function<StampTime()> Now = LocalNow;
  // Reads the written segment back and compares it byte for byte; a difference fails the run.
  bool Verify = false;
};

constexpr size_t kSegmentImageSize = 5000;

// 0 when the device has been programmed, 1 otherwise (every failure has been reported).
// Refreshes DeviceSoftwareVersion, and VoiceMessageLengths when no voice message is counted;
// sets ConfigStamp on success.
[[nodiscard]] int ProgramDevice(const DeviceLink& link, Configuration& c, const ProgramOptions& options = {});

// The blocks programming would write, without a device. Fills `image` (one without blocks,
// whose address table is set) and returns false when an area cannot be built (the reason has
// been shown).
[[nodiscard]] bool BuildConfigBlocks(DeviceImage& image, const Configuration& c, const DeviceInfo& info,
                       const ProgramOptions& options, Feedback& feedback, const StampTime& now);
// The configuration segment programming writes: the blocks of BuildConfigBlocks merged, with
// the address table, laid over `segmentStart` (the device's bytes from the segment's address
// on, kConfigSegmentSize of them). False when a block cannot be built or falls outside the
// segment (the reason has been shown).
[[nodiscard]] bool BuildConfigSegment(DeviceImage& image, const Configuration& c, const DeviceInfo& info,
                                      const ProgramOptions& options, Feedback& feedback, const StampTime& now,
                                      uint8_t* segmentStart);

}  // namespace zv
