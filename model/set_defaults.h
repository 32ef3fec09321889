#pragma once
// Returns the configuration to its known state, reading names and defaults from the
// defaults file. The window refreshes its pages and title afterwards.
#include <string>

#include "model/configuration.h"
#include "model/defaults_file.h"

namespace zv {

void SetDefaults(Configuration& c, const DefaultsFile& defaults);

// Fills words 1 and on of a record from a code text such as "0, 000,00,000, 16,16, 0,0, 0".
void ParseCodeText(NamedBlock& record, const std::string& text);

// Reads a number from position p the way the "%u" conversion does (leading white space, an
// optional sign, decimal digits, wrapping to 32 bits); false when no digits follow, else `end`
// is the position after the digits.
bool ReadUnsigned(const std::string& text, size_t p, uint32_t& value, size_t& end);

// The code texts of an interval and of an event that nothing has defined yet.
inline constexpr const char* kBlankIntervalCode = "0, 000,00,000, 16,16, 0,0, 0";
inline constexpr const char* kBlankEventCode = "0, 000,00,000, 0,0, 0,0, 0";

}  // namespace zv
