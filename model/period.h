#pragma once
// Period codes (bit 7 hours, bits 0..6 count, 0 = off) and their Russian texts.
#include <cstdint>
#include <string>

namespace zv {

enum class PeriodUnit { Minutes, Hours, Seconds, Intervals };

// "нет" for 0, otherwise the count and the unit word in the plural form its last digits ask for.
// The result is UTF-8.
std::string FormatPeriod(int count, PeriodUnit unit);
// Text of a period code: bit 7 selects hours, else minutes.
std::string FormatPeriodCode(uint8_t code);

}  // namespace zv
