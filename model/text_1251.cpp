#include "model/text_1251.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zv {
namespace {

// Code points of the bytes 0x80..0xFF. 0x98 has no character in the code page; it maps to
// U+0098 so that any byte string survives a round trip.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x402,  0x403,  0x201a, 0x453,  0x201e, 0x2026, 0x2020, 0x2021,
    0x20ac, 0x2030, 0x409,  0x2039, 0x40a,  0x40c,  0x40b,  0x40f,
    0x452,  0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
    0x98,   0x2122, 0x459,  0x203a, 0x45a,  0x45c,  0x45b,  0x45f,
    0xa0,   0x40e,  0x45e,  0x408,  0xa4,   0x490,  0xa6,   0xa7,
    0x401,  0xa9,   0x404,  0xab,   0xac,   0xad,   0xae,   0x407,
    0xb0,   0xb1,   0x406,  0x456,  0x491,  0xb5,   0xb6,   0xb7,
    0x451,  0x2116, 0x454,  0xbb,   0x458,  0x405,  0x455,  0x457,
    0x410,  0x411,  0x412,  0x413,  0x414,  0x415,  0x416,  0x417,
    0x418,  0x419,  0x41a,  0x41b,  0x41c,  0x41d,  0x41e,  0x41f,
    0x420,  0x421,  0x422,  0x423,  0x424,  0x425,  0x426,  0x427,
    0x428,  0x429,  0x42a,  0x42b,  0x42c,  0x42d,  0x42e,  0x42f,
    0x430,  0x431,  0x432,  0x433,  0x434,  0x435,  0x436,  0x437,
    0x438,  0x439,  0x43a,  0x43b,  0x43c,  0x43d,  0x43e,  0x43f,
    0x440,  0x441,  0x442,  0x443,  0x444,  0x445,  0x446,  0x447,
    0x448,  0x449,  0x44a,  0x44b,  0x44c,  0x44d,  0x44e,  0x44f,
};

// '?' with `lost` set for a character the code page cannot hold.
char EncodeChar(char32_t cp, bool& lost) {
  if (cp < 0x80) return char(cp);
  for (size_t i = 0; i < kUpperHalf.size(); ++i)
    if (kUpperHalf[i] == cp) return char(0x80 + i);
  lost = true;
  return '?';
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Utf8ToCp1251(const std::string& utf8) {
  bool lost = false;
  return Utf8ToCp1251(utf8, lost);
}

std::optional<std::string> Utf8ToCp1251Exact(const std::string& utf8) {
  bool lost = false;
  std::string out = Utf8ToCp1251(utf8, lost);
  if (lost) return std::nullopt;
  return out;
}

std::string Utf8ToCp1251(const std::string& utf8, bool& lost) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = uint8_t(utf8[i]);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {  // a stray continuation byte or an invalid lead byte
      out += '?';
      lost = true;
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    size_t k = 1;
    for (; k <= size_t(extra) && i + k < utf8.size(); ++k) {
      const auto next = uint8_t(utf8[i + k]);
      if ((next & 0xC0) != 0x80) break;
      cp = cp << 6 | (next & 0x3F);
    }
    if (k != size_t(extra) + 1) {  // truncated sequence
      out += '?';
      lost = true;
      i += k;
      continue;
    }
    // An overlong form (a character written with more bytes than it needs) is not UTF-8: it
    // would let "\xC0\xAF" pass for "/" or "\xC0\x80" for a zero byte.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra]) {
      out += '?';
      lost = true;
    } else {
      out += EncodeChar(cp, lost);
    }
    i += k;
  }
  return out;
}

std::string Cp1251ToUtf8(const std::string& cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    const auto b = uint8_t(ch);
    AppendUtf8(out, b < 0x80 ? char32_t(b) : kUpperHalf[b - 0x80]);
  }
  return out;
}

}  // namespace zv
