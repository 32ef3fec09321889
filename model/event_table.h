#pragma once
// How the events list and the event parameters dialog show an event: the numbers with their
// fixed digit counts, the yes/no columns, and the value of a typed digit field.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/configuration.h"

namespace zv {

constexpr int kCodeDigits = 3;
constexpr int kSectionDigits = 2;
constexpr int kZoneDigits = 3;
// Flags bit of an event that reports its restoration.
constexpr int32_t kEventHasRestore = 0x40;

struct EventRowText {
  std::string Code, Section, Zone;  // zero-padded digits
  bool Restore = false;  // "Восст"
  bool Voice = false;    // "Речь": either voice message set
  bool Sms = false;      // "Sms": either SMS text set
  bool Routed = false;   // "Привязка": any destination
};

// A number with leading zeros up to `digits`; a longer or negative number as it is.
std::string PaddedNumber(int32_t value, int digits);

EventRowText DescribeEvent(const EventRec& event);

// The number a digit field holds: blank text is 0, a character that is not a digit counts as
// the digit 0, and a number too long for a word stays at the largest one.
int32_t DigitFieldValue(std::string_view text);

}  // namespace zv
