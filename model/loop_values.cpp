/*
 * Converts the loops page's stored bytes to text and back. The parsers share NumberIn, which reads
 * the first run of digits and saturates it, so very long input fails the range checks instead of
 * overflowing.
 */
#include "model/loop_values.h"

#include <algorithm>

#include "model/period.h"

namespace zv {
namespace {

// A typed latch count above this is stored as this count, and (62 | 0x40) - 1 = 125 still keeps it
// in bits 0..5.
constexpr int kMaxLatchCount = 62;
constexpr uint64_t kSaturated = 1'000'000'000;

// The decimal number at `p` (after leading spaces when `skipAnything` is false, after any
// non-digits when it is true), saturated far above every limit; nothing without digits.
std::optional<uint64_t> NumberIn(const std::string& text, bool skipAnything) {
  size_t p = 0;
  auto isDigit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  while (p < text.size() && !isDigit(p) && (skipAnything || text[p] == ' ' || text[p] == '\t')) ++p;
  if (p >= text.size() || !isDigit(p)) return std::nullopt;
  uint64_t n = 0;
  // n never exceeds 10^9 before the multiply, so n * 10 + 9 fits in 64 bits.
  for (; p < text.size() && isDigit(p); ++p) n = std::min(kSaturated, n * 10 + uint64_t(text[p] - '0'));
  return n;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::string ReactionTimeText(uint8_t units) { return std::to_string(units * 10) + " мс."; }

std::optional<uint8_t> ParseReactionTime(const std::string& text) {
  const auto ms = NumberIn(text, false);
  if (!ms || *ms >= 2550) return std::nullopt;
  // Example: "60 мс." gives 6, "5" gives 1 and "2549" gives 254; 2550 and more give nothing.
  return uint8_t(std::max<uint64_t>(1, *ms / 10));  // below 10 ms the device still needs 10
}

std::string DelayText(uint8_t seconds) { return FormatPeriod(seconds, PeriodUnit::Seconds); }

std::optional<uint8_t> ParseDelay(const std::string& text) {
  const auto seconds = NumberIn(text, false);
  if (!seconds || *seconds == 0 || *seconds > 255) return std::nullopt;
  return uint8_t(*seconds);
}

std::string LatchText(uint8_t code, LatchKind kind) {
  const bool latch = kind == LatchKind::Latch;
  if (latch && code == 255) return "до снятия";
  if (code == 0) return latch ? "нет" : "отключено";
  const int v = code + 1;
  // Example: code 68 gives v = 69, a count of 5 with bit 7 clear, so "5 сек".
  const std::string time = std::to_string(v & 0x3F) + ((v & 0x80) ? " мин" : " сек");
  return latch ? " на " + time : time;
}

std::optional<uint8_t> ParseLatchText(const std::string& text, LatchKind kind) {
  const bool latch = kind == LatchKind::Latch;
  // For a latch the keywords are checked before any number, so "нет" wins even beside digits.
  if (latch && Contains(text, "нет")) return 0;
  if (latch && Contains(text, "сн")) return 255;
  if (!latch && Contains(text, "откл")) return 0;
  // Without either letter the count is taken as minutes.
  const bool seconds = Contains(text, "с") || Contains(text, "c");  // Cyrillic or Latin
  const auto count = NumberIn(text, true);
  if (!count) return std::nullopt;
  if (*count == 0) return 0;
  const int n = int(std::min<uint64_t>(*count, kMaxLatchCount));
  // Example: "5 мин" gives (5 | 0x40 | 0x80) - 1 = 196, which LatchText shows again as 5 мин.
  return uint8_t((n | 0x40 | (seconds ? 0 : 0x80)) - 1);
}

}  // namespace zv
