#pragma once
// Rules of a destination's phones that do not depend on the window: when a phone can be
// reached at all, and which dial strings the device's phone alphabet can hold.
#include <optional>
#include <string>

#include "model/configuration.h"

namespace zv {

constexpr uint8_t kPhoneDisabledBit = 0x20;    // PhoneFlags bit 5, "Телефон отключен"
constexpr uint8_t kLineSwitchedOffBit = 0x08;  // LineFlags bit 3, "Телефонная линия отключена"
constexpr size_t kMaxDialLength = 10;

inline int GsmFormatCode(const PhoneRec& phone) { return int(phone.Formats() >> 4) & 0x0F; }
inline int LineFormatCode(const PhoneRec& phone) { return int(phone.Formats()) & 0x0F; }

// Whether the phone has a channel it can be reached over: the wired line (not switched off, a
// number or line prefix, a line format) or the cellular one (a number or GSM prefix, a GSM
// format).
bool PhoneHasUsableChannel(const PhoneRec& phone, bool lineSwitchedOff);

// A phone with no usable channel is switched off (PhoneFlags bit 5 set); a phone with one keeps
// the bit the user chose. Returns whether a channel is usable, that is whether the user may
// switch the phone on and off.
bool CheckPhoneAvailability(PhoneRec& phone, bool lineSwitchedOff);
bool CheckPhoneAvailability(PhoneRec& phone, const Configuration& c);

// Runs CheckPhoneAvailability on every phone of every destination (after the telephone line
// was switched off, for example).
void RecheckAllPhones(Configuration& c);

// A typed dial string (Unicode code points) as it is stored: at most 10 characters out of
// 0-9 + * # ? p t п г in either case, lower-cased and in Windows-1251. Nothing when the text
// holds anything else; the device alphabet could not pack it and would cut the number short.
std::optional<std::string> DialText(const std::u32string& typed);

}  // namespace zv
