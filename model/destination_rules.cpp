/*
 * Creates new destination and phone records and converts between the stored codes of a
 * destination's delivery options and a phone's formats and the item indexes of the editor's boxes.
 * A new record's number is one more than the largest AutoNo in the list it is given. Each option
 * has a pair of helpers: one turns a stored code into an index, and the other writes an index or
 * code back. DeliveryLimitIndex combines the pair to normalise the stored limit. ByteNumber is the
 * parser that the typed-number helpers build on.
 */
#include "model/destination_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "model/page_texts.h"
#include "model/text_1251.h"

namespace zv {

int32_t NextDestinationNumber(const Configuration& c) {
  int32_t largest = 0;
  // An empty list leaves largest at 0, so the first number is 1. Numbers freed in the middle of
  // the list are not reused, because only the maximum counts.
  for (const DestinationRec& d : c.DestinationList) largest = std::max(largest, d.AutoNo());
  return largest + 1;
}

int32_t NextPhoneNumber(const DestinationRec& destination) {
  int32_t largest = 0;
  for (const PhoneRec& p : destination.Phones) largest = std::max(largest, p.AutoNo());
  return largest + 1;
}

DestinationRec NewDestination(const Configuration& c) {
  DestinationRec d;
  const int32_t number = NextDestinationNumber(c);
  d.SetAutoNo(number);
  d.SetDeliveryLimit(kUnlimitedDelivery);
  d.SetConfirmWait(kNewConfirmWait);
  d.DestFlags() = kNewDestinationFlags;
  // The name is kept in the settings file's CP1251 coding, so the UTF-8 word is converted first.
  // The appended decimal digits are the same bytes in both codings.
  d.Name = Utf8ToCp1251("Адресат") + std::to_string(number);
  return d;
}

PhoneRec NewPhone(const DestinationRec& destination) {
  PhoneRec p;
  const int32_t number = NextPhoneNumber(destination);
  p.SetAutoNo(number);
  p.PhoneFlags() = kNewPhoneFlags;
  p.Name = Utf8ToCp1251("Телефон ") + std::to_string(number);
  return p;
}

namespace {
// These are the stored codes of the delivery limit items, in the order of kDeliveryLimitItems. The
// static_assert keeps the two lists the same length.
constexpr int32_t kLimitCodes[] = {1, 3, 5, 8, 31, 61, 91, 181};
constexpr int kLimitItems = int(std::size(kLimitCodes));
static_assert(std::size(kDeliveryLimitItems) == std::size(kLimitCodes));
}  // namespace

// Codes are matched by range, not exactly. Code 1 gives item 0, and any code below 4 gives item 1.
// Otherwise the result is the first item from 2 to 6 whose code is at least the stored code, and
// anything above 91 gives item 7. For example, 40 passes 5, 8 and 31 and stops at 61, which is
// item 5.
int DeliveryLimitIndexOf(int32_t code) {
  if (code == 1) return 0;
  if (code < 4) return 1;  // also 0 and negative codes
  for (int i = 2; i < kLimitItems - 1; ++i)
    if (code <= kLimitCodes[i]) return i;
  return kLimitItems - 1;
}

int32_t DeliveryLimitCode(int index) {
  // An out-of-range index is clamped, so -1 yields code 1 and 9 yields code 181.
  return kLimitCodes[std::clamp(index, 0, kLimitItems - 1)];
}

int DeliveryLimitIndex(DestinationRec& destination) {
  const int index = DeliveryLimitIndexOf(destination.DeliveryLimit());
  // The stored code is rewritten to the canonical code of its item, so a loaded 2 is stored back
  // as 3.
  destination.SetDeliveryLimit(DeliveryLimitCode(index));
  return index;
}

namespace {
constexpr uint8_t kConfirmBit = 0x40, kPreliminaryCallBit = 0x01;
}

int DeliveryModeIndex(uint8_t destFlags) {
  // The preliminary call bit is tested first, so flags with both bits set read as mode 2.
  if (destFlags & kPreliminaryCallBit) return 2;
  return (destFlags & kConfirmBit) ? 1 : 0;
}

void SetDeliveryMode(uint8_t& destFlags, int index) {
  // Both mode bits are cleared before one is set, so a switch never leaves both set. Index 0, or
  // any index other than 1 and 2, leaves neither bit set. The other flag bits are kept.
  destFlags &= uint8_t(~(kConfirmBit | kPreliminaryCallBit));
  if (index == 1) destFlags |= kConfirmBit;
  if (index == 2) destFlags |= kPreliminaryCallBit;
}

std::optional<uint32_t> ByteNumber(const std::string& text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  // Only one '+' is accepted, after the spaces. A '-' makes from_chars fail, and text after the
  // digits is ignored, so "12 сек" reads as 12.
  if (p != end && *p == '+') ++p;
  uint32_t value = 0;
  // A number too long for 32 bits is out of range, never wrapped round to a small one.
  const auto [next, error] = std::from_chars(p, end, value);
  // Empty text, text without digits, and values from 256 up all give nullopt, so the accepted
  // range is 0 to 255.
  if (error != std::errc() || value >= 256) return std::nullopt;
  return value;
}

std::optional<int32_t> ConfirmWaitFromText(const std::string& text) {
  const std::optional<uint32_t> seconds = ByteNumber(text);
  if (!seconds) return std::nullopt;
  // Seconds are halved with rounding down, and a result of 0 is raised to 1. For example, "61"
  // gives 30, "1" gives 1 and "255" gives 127.
  return std::max<int32_t>(1, int32_t(*seconds / 2));
}

std::string ConfirmWaitText(int32_t confirmWait) {
  // The wait is widened to 64 bits before doubling, so a large stored wait cannot overflow.
  return std::to_string(2 * int64_t(confirmWait)) + " сек.";
}

int GsmFormatIndex(int code) {
  // GSM codes 0 to 9 have items, except code 2. Codes 0 and 1 keep their value and codes 3 to 9
  // move down by one, so 3 becomes 2 and 9 becomes 8. GsmFormatCodeOf reverses this.
  if (code < 0 || code > 9 || code == 2) return -1;
  return code <= 1 ? code : code - 1;
}

int GsmFormatCodeOf(int index) { return index <= 1 ? index : index + 1; }

// A line code is its own index.
int LineFormatIndex(int code) { return code >= 0 && code < kLineFormatItems ? code : -1; }

std::string GsmFormatText(int code) {
  const int index = GsmFormatIndex(code);
  if (index >= 0) return destination_text::kGsmFormatItems[index];
  // Code 2 gets its own text instead of the unsupported-format placeholder.
  return code == 2 ? destination_text::kGsmFormatTwo : destination_text::kUnsupportedFormat;
}

std::string LineFormatText(int code) {
  const int index = LineFormatIndex(code);
  return index >= 0 ? destination_text::kLineFormatItems[index] : destination_text::kUnsupportedFormat;
}

void SetGsmFormat(PhoneRec& phone, int code) {
  // Only bits 4-7 are replaced, and the code is cut to four bits, so code 0x13 is stored as 3. The
  // line nibble and any bits above 7 stay as they were.
  phone.SetFormats((phone.Formats() & ~0xF0u) | (uint32_t(code & 0x0F) << 4));
}

void SetLineFormat(PhoneRec& phone, int code) {
  phone.SetFormats((phone.Formats() & ~0x0Fu) | uint32_t(code & 0x0F));
}

int PhonelessDestinationBeforeOthers(const Configuration& c) {
  const auto& list = c.DestinationList;
  // Phoneless destinations at the end shift nothing: nothing written comes after them.
  const auto lastWithPhones = std::find_if(list.rbegin(), list.rend(),
                                           [](const DestinationRec& d) { return !d.Phones.empty(); });
  // base() points just past the last destination with phones. When no destination has phones, it
  // equals begin(), so the search range is empty and the result is -1.
  const auto end = lastWithPhones.base();
  const auto phoneless = std::find_if(list.begin(), end,
                                      [](const DestinationRec& d) { return d.Phones.empty(); });
  // For example, with the list [A with phones, B without, C with, D without], the range ends after
  // C, and B is found at index 1.
  return phoneless == end ? -1 : int(phoneless - list.begin());
}

}  // namespace zv
