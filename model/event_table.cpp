/*
 * Formats an event record for the events list and reads typed digit fields. DescribeEvent pads the
 * numbers through PaddedNumber and reduces the message and routing fields to yes/no flags.
 */
#include "model/event_table.h"

#include <algorithm>
#include <limits>

namespace zv {

std::string PaddedNumber(int32_t value, int digits) {
  std::string text = std::to_string(value);
  if (value >= 0 && int(text.size()) < digits) text.insert(0, size_t(digits) - text.size(), '0');
  return text;
}

EventRowText DescribeEvent(const EventRec& e) {
  EventRowText row;
  row.Code = PaddedNumber(e.Code(), kCodeDigits);
  row.Section = PaddedNumber(e.Section(), kSectionDigits);
  row.Zone = PaddedNumber(e.Zone(), kZoneDigits);
  row.Restore = e.Flags() & kEventHasRestore;
  row.Voice = e.VoiceRestore() != 0 || e.VoiceNew() != 0;
  row.Sms = e.SmsNew() != 0 || e.SmsRestore() != 0;
  row.Routed = e.DestMask() != 0;
  return row;
}

int32_t DigitFieldValue(std::string_view text) {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  int64_t value = 0;
  for (const char ch : text) {
    const int digit = ch >= '0' && ch <= '9' ? ch - '0' : 0;
    // Clamping at every step keeps value inside int64: "99999999999" stops at 2147483647 instead
    // of overflowing.
    value = std::min(value * 10 + digit, kLargest);
  }
  return int32_t(value);
}

}  // namespace zv
