/*
 * Converts phone numbers between text and the device's nibble format, two characters per byte with
 * the first in the high nibble. Digits 1 to 9 keep their value, '0' becomes 0xA, and the letters
 * and symbols map to 0xB to 0xF. Nibble 0 serves as "not in the alphabet" and as the end of a
 * packed number.
 */
#include "link/dial_string.h"

#include <cstring>

namespace zv {
namespace {

constexpr uint8_t kAnyNumber = 0xBC;
// Windows-1251 codes of the Cyrillic letters the alphabet accepts beside the Latin ones.
constexpr char kCyrillicG = char(0xE3);   // "г", wait for the dial tone like "t"
constexpr char kCyrillicPe = char(0xEF);  // "п", pause like "p"

uint8_t Nibble(char c) {
  // Nibble 0 marks the end of a number, so the digit '0' packs as 0xA instead.
  if (c >= '1' && c <= '9') return uint8_t(c - '0');
  switch (c) {
    case '0': return 0xA;
    case 't': case kCyrillicG: return 0xB;
    case 'p': case kCyrillicPe: return 0xC;
    case '*': return 0xD;
    case '+': return 0xE;
    case '#': return 0xF;
    default: return 0;
  }
}

char Character(int nibble) {
  static const char kChars[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                  '8', '9', '0', 't', 'p', '*', '+', '#'};
  // Both 0 and 0xA read back as '0'. This lets a terminator of 0xFF read plain BCD digits.
  return kChars[nibble & 0xF];
}

}  // namespace

bool IsDialCharacter(char c) { return c == '?' || Nibble(c) != 0; }

void PackDialString(const std::string& text, uint8_t* out, size_t count) {
  std::memset(out, 0, count);
  if (count == 0) return;
  // A '?' anywhere wins over every other character: the result is the marker byte followed by
  // zeros.
  if (text.find('?') != std::string::npos) {
    out[0] = kAnyNumber;
    return;
  }
  // The i / 2 < count bound drops characters beyond 2 × count. "12#" packed into 2 bytes gives
  // 0x12, 0xF0.
  for (size_t i = 0; i < text.size() && i / 2 < count; ++i) {
    uint8_t n = Nibble(text[i]);
    out[i / 2] |= (i % 2 == 0) ? uint8_t(n << 4) : n;
  }
}

std::string UnpackDialString(const uint8_t* bytes, size_t count, int terminator) {
  if (count == 0) return {};
  if (bytes[0] == kAnyNumber) return "???";
  std::string text;
  for (size_t i = 0; i < 2 * count; ++i) {
    int n = (i % 2 == 0) ? bytes[i / 2] >> 4 : bytes[i / 2] & 0xF;
    // Reading stops at the first nibble equal to terminator; a terminator above 15 never matches,
    // so all 2 × count nibbles are read.
    if (n == terminator) break;
    text += Character(n);
  }
  return text;
}

}  // namespace zv
