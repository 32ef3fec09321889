/*
 * Reads and checks the typed texts of the general settings page as Windows-1251 bytes. Texts are
 * case-folded by Lower first, so "Ч" and "X" both select hours. LeadingCount refuses signed or
 * overlong numbers before the callers apply their own upper limits.
 */
#include "model/general_rules.h"

#include <algorithm>

#include "model/code_text.h"
#include "model/time_events.h"

namespace zv {
namespace {

// Windows-1251 letters in lower case: Latin, Cyrillic А..Я and Ё.
char Lower(char ch) {
  const auto b = static_cast<unsigned char>(ch);
  if (b >= 'A' && b <= 'Z') return char(b + 32);
  // The Windows-1251 capitals А..Я lie 32 below their small letters, as Latin ones do, so one add
  // covers both alphabets; Ё is the exception handled next.
  if (b >= 0xC0 && b <= 0xDF) return char(b + 32);
  if (b == 0xA8) return char(0xB8);
  return ch;
}

std::string Lower(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return Lower(c); });
  return out;
}

constexpr char kCyrillicCh = char(0xF7);    // "ч"
constexpr char kCyrillicPe = char(0xEF);    // "п"
constexpr char kCyrillicGhe = char(0xE3);   // "г"
const std::string kNone = "\xED\xE5\xF2";   // "нет"

// The leading "%u" number; nothing when there is none or it has more digits than any count
// (a longer one would wrap to a small value).
std::optional<uint32_t> LeadingCount(const std::string& text) {
  uint32_t value = 0;
  size_t end = 0;
  if (!ReadUnsigned(text, 0, value, end)) return std::nullopt;
  const size_t first = text.find_first_of("0123456789");
  // Nine digits always fit in 32 bits, so a longer run is refused because it could have wrapped; a
  // minus before the first digit refuses a negative text.
  if (end - first > 9 || text.find('-') < first) return std::nullopt;
  return value;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

uint8_t ApplyPeriodText(const std::string& text, uint8_t current) {
  const std::string lower = Lower(text);
  // "нет" wins over any number in the same text.
  if (lower.find(kNone) != std::string::npos) return 0;
  const std::optional<uint32_t> count = LeadingCount(lower);
  // A count of 128 or more would reach the hour bit 0x80, so the field stays as it is; "3 ч" gives
  // 0x83.
  if (!count || *count >= 128) return current;
  if (*count == 0) return 0;
  const bool hours = lower.find(kCyrillicCh) != std::string::npos || lower.find('x') != std::string::npos;
  return uint8_t(*count | (hours ? 0x80 : 0));
}

std::optional<uint8_t> ReadCountBelow255(const std::string& text) {
  const std::optional<uint32_t> count = LeadingCount(text);
  if (!count || *count >= 255) return std::nullopt;
  return uint8_t(*count);
}

bool IsNumberKey(char ch) { return IsDigit(ch) || ch == '+' || ch == '*' || ch == '#'; }

bool IsNumberChar(char ch) {
  const char c = Lower(ch);
  return IsNumberKey(c) || c == '?' || c == 'p' || c == 't' || c == kCyrillicPe || c == kCyrillicGhe;
}

bool IsValidNumberText(const std::string& text) {
  return !text.empty() && text.size() <= size_t(kNumberEditLimit) &&
         std::all_of(text.begin(), text.end(), IsNumberChar);
}

bool OwnNumberTimeUsable(const Configuration& c) { return !c.OwnNumber.empty(); }

bool BalanceTimeUsable(const Configuration& c) {
  return !c.BalanceOutNumber.empty() && !c.BalanceInNumber.empty();
}

bool TestDeliveryUsable(uint8_t period, const std::vector<TimeEventRec>& times, int event) {
  // Only the count bits matter: an hour bit alone (0x80) means no periodic test.
  return (period & 0x7F) != 0 || CountTimesOf(times, event) > 0;
}

std::string PinCodeOf(const std::string& typed) {
  const bool fourDigits = typed.size() == 4 && std::all_of(typed.begin(), typed.end(), IsDigit);
  return fourDigits ? typed : std::string();
}

std::string DeviceAddressOf(const std::string& typed) {
  std::string address = typed.substr(0, 4);
  for (char& ch : address)
    if (!IsDigit(ch)) ch = '0';
  // "12a" becomes "1200": the non-digit turns into "0", then the text is padded.
  address.resize(4, '0');
  return address;
}

}  // namespace zv
