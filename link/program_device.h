#pragma once
// Programming the device ("Загрузить"): every area of the configuration is built into the
// 4000-byte configuration segment and written in one pass.
#include <functional>
#include <string>

#include "link/device_areas.h"
#include "link/device_protocol.h"
#include "link/setup_info.h"
#include "model/configuration.h"
#include "model/defaults_file.h"

namespace zv {

struct ProgramOptions {
  LineGains Gains;                    // the hidden fields of the programming page
  std::function<void()> UpdateTitle;  // the window caption after ConfigStamp changed
  std::function<StampTime()> Now = LocalNow;
  // Reads the written segment back and compares it byte for byte; a difference fails the run.
  // The progress bar then covers the writing and the reading back.
  bool Verify = false;
  // Follows the success message on a line of its own (the backup kept before the run).
  std::string SuccessNote;
  // ProgramDeviceCommand only: before anything is written the device's own configuration is
  // read, as "Считать" reads it, and kept in this folder (model/device_backups.h); when the
  // read or the save fails nothing is written. Empty: no backup, and no extra request.
  std::string BackupFolder;
  const DefaultsFile* Defaults = nullptr;  // for the backup read; needed with BackupFolder
  std::string* BackupWritten = nullptr;    // receives the backup's path
};

constexpr size_t kSegmentImageSize = 5000;

// What programming takes from the device before it builds the segment: the software version,
// and the voice message lengths (32 bytes of entry 5, when given) while no voice message is
// counted. Programming and NormalizeConfiguration take it through here.
void TakeDeviceState(Configuration& c, const DeviceInfo& info, const uint8_t* voiceLengths);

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
