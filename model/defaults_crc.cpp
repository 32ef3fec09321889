#include "model/defaults_crc.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zv {
namespace {

// Tokens are read in pieces of at most this many bytes, as a "%1023s" conversion would.
constexpr size_t kMaxToken = 1023;

bool IsSeparator(unsigned char ch) { return std::isspace(ch) != 0; }

void Shift(uint16_t& reg, unsigned char byte) {
  reg ^= byte;  // into the low byte
  for (int bit = 0; bit < 8; ++bit)
    reg = (reg & 0x8000) ? uint16_t((reg << 1) ^ 0x1021) : uint16_t(reg << 1);
}

// "$CRC=%i": decimal, 0x hexadecimal or leading-0 octal, with an optional sign.
bool ParseStored(const std::string& token, long& value) {
  static const std::string kPrefix = "$CRC=";
  if (token.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  const char* start = token.c_str() + kPrefix.size();
  if (*start == '\0' || std::isspace(static_cast<unsigned char>(*start))) {
    // %i skips white space, but a token holds none; nothing to read.
    return false;
  }
  char* end = nullptr;
  const long v = std::strtol(start, &end, 0);
  if (end == start) return false;
  value = v;
  return true;
}

void TakeToken(const std::string& token, DefaultsCrcReading& reading) {
  if (token.find("$CRC") != std::string::npos) {
    ParseStored(token, reading.Stored);
    return;
  }
  for (char ch : token) Shift(reading.Computed, static_cast<unsigned char>(ch));
}

void ReadTokens(const std::string& text, DefaultsCrcReading& reading) {
  size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && IsSeparator(static_cast<unsigned char>(text[p]))) ++p;
    if (p >= text.size()) break;
    size_t end = p;
    while (end < text.size() && end - p < kMaxToken &&
           !IsSeparator(static_cast<unsigned char>(text[end])))
      ++end;
    TakeToken(text.substr(p, end - p), reading);
    p = end;
  }
}

}  // namespace

DefaultsCrcReading ReadDefaultsCrc(const std::string& path) {
  DefaultsCrcReading reading;
  std::ifstream in(path, std::ios::binary);
  if (!in) return reading;
  reading.Opened = true;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ReadTokens(text, reading);
  return reading;
}

DefaultsCrcReading ReadDefaultsCrcText(const std::string& text) {
  DefaultsCrcReading reading;
  reading.Opened = true;
  ReadTokens(text, reading);
  return reading;
}

uint16_t DefaultsCrcOfText(const std::string& text) {
  DefaultsCrcReading reading;
  ReadTokens(text, reading);
  return reading.Computed;
}

uint16_t ComputeDefaultsCrc(const std::string& path) { return ReadDefaultsCrc(path).Computed; }

int CheckDefaultsCrc(const std::string& path, Feedback& feedback) {
  const DefaultsCrcReading reading = ReadDefaultsCrc(path);
  if (reading.Opened && reading.Stored == long(reading.Computed)) return 0;
  const int shown = reading.Opened ? int(reading.Computed) : 1;
  // The file looked at follows the product's text, so that a user can find it.
  feedback.Message("Конфигурационный файл нарушен\r\nпереустановите приложение\r\n\r\n" + path,
                   "Ошибка Crc: " + std::to_string(shown), MessageIcon::Error);
  return 1;
}

}  // namespace zv
