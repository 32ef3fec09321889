#pragma once
// What programming a configuration and reading it back gives, without a device: the blocks
// programming builds, laid into a copy of the device's memory and decoded as reading does. The
// command-line tool compares a device with a file through it, so the differences that the
// device format defines (destinations without phones, names the setup information does not
// carry, the time of programming, ...) never count as differences.
#include <optional>
#include <vector>

#include "link/device_areas.h"
#include "link/device_image.h"
#include "link/setup_info.h"
#include "model/configuration.h"
#include "model/defaults_file.h"

namespace zv {

// The device programming would find: its address table (TableAddress and entries of `Table`),
// its information and its memory from address 0 (at least to the end of the configuration
// segment).
struct DeviceLayout {
  DeviceImage Table;
  DeviceInfo Info;
  std::vector<uint8_t> Memory;
};

// The device as a read found it: its address table and information, and its memory with the
// read image (the bytes from address `base` on) in place and zeros elsewhere, at least to the
// end of the configuration segment. Programming writes every area that reading decodes, so the
// bytes a read does not cover never change what a normalised configuration decodes to.
DeviceLayout LayoutOfRead(const DeviceImage& table, const DeviceInfo& info, uint32_t base,
                          const std::vector<uint8_t>& readImage);

// Replaces `c` with what reading gives back after programming `c` into `device` at the time
// `stamp`, decoded into a configuration that starts from the defaults (as "Считать" into a new
// file). False when programming would refuse the configuration or the written image cannot be
// decoded; the reason has been shown and `c` is unchanged.
bool NormalizeConfiguration(Configuration& c, const DeviceLayout& device, const DefaultsFile& defaults,
                            const StampTime& stamp, Feedback& feedback);

}  // namespace zv
