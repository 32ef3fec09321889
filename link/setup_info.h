#pragma once
// The setup information: names and texts that only the configurator needs (destination and
// phone names, interval table descriptions and interval names, the programming time), kept
// zlib-compressed in the device after the time events.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

struct StampTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
};
StampTime LocalNow();
// "dd.mm.yyyy hh:mm", as ConfigStamp shows it.
std::string FormatStamp(const StampTime& t);

constexpr size_t kSetupInfoMax = 4000;  // compressed bytes, and bytes of the content

// The uncompressed content: the time, then tagged names, ended by 0xFF. Destinations are
// numbered as reading recreates them (those with phones, in order), and a destination's tag is
// written whenever one of its phones carries a name of its own, so that the phone names land on
// the right destination.
std::vector<uint8_t> SetupInfoContent(const Configuration& c, const StampTime& now);

// The block: 0x03, 0xF1, the compressed length (high byte first), the compressed content and
// 0xFF. Nothing when the content does not compress into kSetupInfoMax bytes or is larger than
// reading accepts.
[[nodiscard]] std::optional<std::vector<uint8_t>> BuildSetupInfo(const Configuration& c, const StampTime& now);

// Applies the blocks that follow the time events: `start` is the position after their 0xFF.
// Returns false when a block cannot be decompressed (the caller warns); what was applied
// before stays.
[[nodiscard]] bool ApplySetupInfo(Configuration& c, const std::vector<uint8_t>& image, size_t start);

// Interprets one decompressed content.
void ApplySetupContent(Configuration& c, const std::vector<uint8_t>& content);

}  // namespace zv
