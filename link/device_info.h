#pragma once
// The device's type, software level and version, and the checks that decide whether this
// configurator may program or read it.
#include "link/device_areas.h"
#include "link/device_image.h"
#include "link/device_protocol.h"

namespace zv {

// Reads the four bytes at entry 1. True when it worked; failures are reported.
[[nodiscard]] bool ReadDeviceInfo(const DeviceLink& link, const DeviceImage& image, DeviceInfo& info);

// True when the device may be used; otherwise the reason has been shown. `serviceFlags` is
// given when programming: a level below 14 cannot take the indicator-unit variant of bit 6.
[[nodiscard]] bool CheckDeviceInfo(const DeviceInfo& info, Feedback& feedback, const uint8_t* serviceFlags = nullptr);

// The first steps of programming and reading: the address table, the device information and
// its checks. True when the device may be used; otherwise the reason has been shown.
[[nodiscard]] bool IdentifyDevice(const DeviceLink& link, DeviceImage& image, DeviceInfo& info,
                    const uint8_t* serviceFlags = nullptr);

}  // namespace zv
