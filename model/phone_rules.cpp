/*
 * Applies the phone rules to stored records. The availability check can only switch a phone off,
 * never on, and RecheckAllPhones runs it on every phone with the configuration's telephone-line
 * bit.
 */
#include "model/phone_rules.h"

namespace zv {

bool PhoneHasUsableChannel(const PhoneRec& phone, bool lineSwitchedOff) {
  // A number counts for either channel; a prefix counts only for its own channel.
  const bool lineUsable = !lineSwitchedOff && (!phone.LinePrefix.empty() || !phone.Dial.empty()) &&
                          LineFormatCode(phone) != 0;
  const bool cellularUsable = (!phone.GsmPrefix.empty() || !phone.Dial.empty()) && GsmFormatCode(phone) != 0;
  return lineUsable || cellularUsable;
}

bool CheckPhoneAvailability(PhoneRec& phone, bool lineSwitchedOff) {
  if (PhoneHasUsableChannel(phone, lineSwitchedOff)) return true;
  phone.PhoneFlags() |= kPhoneDisabledBit;
  return false;
}

bool CheckPhoneAvailability(PhoneRec& phone, const Configuration& c) {
  return CheckPhoneAvailability(phone, (c.General.LineFlags() & kLineSwitchedOffBit) != 0);
}

void RecheckAllPhones(Configuration& c) {
  for (DestinationRec& destination : c.DestinationList)
    for (PhoneRec& phone : destination.Phones) CheckPhoneAvailability(phone, c);
}

namespace {

// The stored (lower-case, Windows-1251) byte of a dial character; 0 for any other character.
char DialByte(char32_t ch) {
  // Digits and + * # ? are ASCII and kept as they are; p, t and the two Cyrillic letters map to
  // their lower-case byte.
  if ((ch >= U'0' && ch <= U'9') || ch == U'+' || ch == U'*' || ch == U'#' || ch == U'?') return char(ch);
  switch (ch) {
    case U'p': case U'P': return 'p';
    case U't': case U'T': return 't';
    case U'п': case U'П': return char(0xEF);
    case U'г': case U'Г': return char(0xE3);
    default: return 0;
  }
}

}  // namespace

std::optional<std::string> DialText(const std::u32string& typed) {
  // The length is counted in code points, before conversion; an empty text passes as an empty
  // string.
  if (typed.size() > kMaxDialLength) return std::nullopt;
  std::string stored;
  for (char32_t ch : typed) {
    const char byte = DialByte(ch);
    if (byte == 0) return std::nullopt;
    stored.push_back(byte);
  }
  return stored;
}

}  // namespace zv
