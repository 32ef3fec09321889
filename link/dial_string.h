#pragma once
// The device's phone alphabet: two characters per byte, the first in the high nibble.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zv {

// Packs `text` (Windows-1251) into `count` zeroed bytes at `out`. A text with "?" anywhere
// becomes 0xBC followed by zeros ("any number"). Characters outside the alphabet become the
// end nibble 0; characters beyond 2 x count are dropped.
void PackDialString(const std::string& text, uint8_t* out, size_t count);

// Reads up to 2 x count nibbles, high first, up to the first nibble equal to `terminator`.
// Nibbles 0 to 9 give "0" to "9" (so terminator 0xFF reads plain BCD); a first byte 0xBC
// gives "???".
std::string UnpackDialString(const uint8_t* bytes, size_t count, int terminator);

// True when every character of `text` is one the alphabet packs (or "?").
bool IsDialCharacter(char c);

}  // namespace zv
