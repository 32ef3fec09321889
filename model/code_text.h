#pragma once
// Code texts: the comma-separated numbers with which the defaults file and the interval texts
// give a record's words, e.g. "0, 000,00,000, 16,16, 0,0, 0".
#include <cstdint>
#include <string>

#include "model/configuration.h"

namespace zv {

// Fills words 1 and on of a record from a code text; a missing or unreadable number stores 0,
// numbers beyond the last word are read past.
void ParseCodeText(NamedBlock& record, const std::string& text);

// Reads a number from position p the way the "%u" conversion does (leading white space, an
// optional sign, decimal digits, wrapping to 32 bits); false when no digits follow, else `end`
// is the position after the digits.
bool ReadUnsigned(const std::string& text, size_t p, uint32_t& value, size_t& end);

// The code texts of an interval and of an event that nothing has defined yet.
inline constexpr const char* kBlankIntervalCode = "0, 000,00,000, 16,16, 0,0, 0";
inline constexpr const char* kBlankEventCode = "0, 000,00,000, 0,0, 0,0, 0";

}  // namespace zv
