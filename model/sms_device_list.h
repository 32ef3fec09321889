#pragma once
// The device form of the SMS template lists: entries of an identifier byte, an optional UCS2
// mark and the compiled bytes up to a 0xFF; three 0xFF at an entry start end the area.
// Reading is bounds-checked throughout: damaged bytes give a wrong text, never a bad read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

// Identifier ranges of the three lists in the device's SMS area.
constexpr uint8_t kSmsProfileFirstId = 1, kSmsProfileLastId = 19;
constexpr uint8_t kSmsMessageFirstId = 20, kSmsMessageLastId = 79;
constexpr uint8_t kSmsSubstringFirstId = 80, kSmsSubstringLastId = 249;
// 0xFF at an entry start counts towards the end of the area, so no identifier may be 0xFF.
constexpr uint8_t kLastTemplateId = 0xFE;

// The bytes of one entry after its identifier, from a compiled template: the UCS2 mark when a
// Cyrillic byte occurs, every inner 0xFF as 136, 254, and the final 0xFF.
std::vector<uint8_t> TemplateEntryBytes(const std::vector<uint8_t>& compiled);

// Appends the device form of `list` to `out`, record j with identifier baseId + j; records whose
// identifier would pass lastId are left out. Returns the number of bytes appended.
size_t PackTemplateList(const std::vector<SmsStringRec>& list, uint8_t baseId,
                        const Configuration& c, std::vector<uint8_t>& out,
                        uint8_t lastId = kLastTemplateId);

// Position in `area` of the bytes of the entry with identifier `id`, or nothing.
std::optional<size_t> FindTemplate(std::span<const uint8_t> area, uint8_t id);

// The template text of an entry's bytes (as FindTemplate locates them), read up to its 0xFF.
std::string DecompileTemplate(std::span<const uint8_t> entry, const Configuration& c);

}  // namespace zv
