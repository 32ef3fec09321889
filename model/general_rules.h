#pragma once
// Rules of the general settings page: reading typed periods and counts, checking phone
// number texts, and when the time-source and test-delivery boxes may be used. Texts are
// Windows-1251 bytes, as the configuration keeps them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

// A period combo's text applied over the field's current code: a leading count below 128,
// in hours when the text holds "ч" or the Latin "x" (either case), and 0 for any text holding
// "нет". A text without a readable count, or with a count of 128 or more, leaves `current`
// as it is; a count of 0 gives 0 (off), never a bare hour bit.
uint8_t ApplyPeriodText(const std::string& text, uint8_t current);

// The minutes and seconds combos: the leading count when it is below 255, else nothing (the
// field keeps its value).
std::optional<uint8_t> ReadCountBelow255(const std::string& text);

// Phone number edits (own, SMS-centre, balance and the work phones).
constexpr int kNumberEditLimit = 14;
// Keys the number edits take from the keyboard: digits, "+", "*", "#".
bool IsNumberKey(char ch);
// A character a stored number may hold: the keys above, "?" (any number), "p", "t", "п"
// (pause) and "г" (wait for the dial tone), either case.
bool IsNumberChar(char ch);
// A number text the edits store: 1 to kNumberEditLimit characters of IsNumberChar.
bool IsValidNumberText(const std::string& text);

// "Использовать для получения времени собственный номер" needs the own number,
// the "express" balance box both balance numbers.
bool OwnNumberTimeUsable(const Configuration& c);
bool BalanceTimeUsable(const Configuration& c);

// A test message may be delivered without going off-hook when it is sent at all: its period
// code has a count, or a time event raises its event (events 1 and 2 are tests 1 and 2).
bool TestDeliveryUsable(uint8_t period, const std::vector<TimeEventRec>& times, int event);

// The PIN code the typed text stands for: four digits, anything else none (empty).
std::string PinCodeOf(const std::string& typed);
// The device address the typed text stands for: every non-digit "0", padded to four with "0".
std::string DeviceAddressOf(const std::string& typed);

}  // namespace zv
