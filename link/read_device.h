#pragma once
// Reading the device ("Считать"): the memory from entry 2 up to entry 41 is read in one pass
// and every area decoded into the configuration.
#include <functional>

#include "link/device_areas.h"
#include "link/device_protocol.h"
#include "link/normalize_configuration.h"
#include "model/configuration.h"
#include "model/defaults_file.h"

namespace zv {

constexpr size_t kReadImageSize = 10000;

// Reading a device whose programming was cut off part-way.
inline constexpr const char* kUnfinishedProgramming =
    "Конфигурация в устройстве записана не полностью: программирование было прервано.\n"
    "Запрограммируйте устройство заново.";

struct ReadOptions {
  LineGains* Gains = nullptr;         // receives the hidden fields Edit21 and Edit24
  std::function<void()> UpdateTitle;  // the window caption after the configuration changed
  DeviceInfo* Info = nullptr;         // receives the device's type, level and version
  // Receives the device as programming would find it (its address table, information and the
  // bytes read), so that a file can be laid over it in memory (NormalizeConfiguration).
  DeviceLayout* Layout = nullptr;
  // Shown on success; empty for a read that is only a step of another operation (a backup
  // before programming, a comparison), which says itself what it did.
  std::string SuccessMessage = "Настройки считаны";
};

// 0 when the configuration has been read, 1 otherwise (every failure has been reported).
// The configuration is replaced only when the whole image has been decoded; a failed read
// leaves it as it was.
[[nodiscard]] int ReadDevice(const DeviceLink& link, Configuration& c, const DefaultsFile& defaults,
               const ReadOptions& options = {});

// What reading makes of a read image: `c` replaced by the decoded configuration (built on a
// copy of `c`, with the device's software version) when the image decodes; otherwise the
// reason has been shown, `c` is unchanged and the result is false. A setup information that
// does not decompress is warned about and leaves the default names. Reading and
// NormalizeConfiguration decode through it.
[[nodiscard]] bool DecodeReadImage(Configuration& c, const DeviceImage& image, const DeviceInfo& info,
                                   const std::vector<uint8_t>& readImage, const DefaultsFile& defaults,
                                   LineGains& gains, Feedback& feedback);

// Decodes a read image (memory from entry 2 on) into `c` with the given address table.
// Throws DeviceDataError (AreaBelowBase for an area below entry 2) on memory it cannot
// decode; returns false when the setup information could not be decompressed.
[[nodiscard]] bool DecodeDeviceImage(Configuration& c, const DeviceImage& image, const DeviceInfo& info,
                       const std::vector<uint8_t>& readImage, const DefaultsFile& defaults,
                       LineGains& gains);

}  // namespace zv
