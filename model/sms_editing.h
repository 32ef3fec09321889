#pragma once
// The rules of the SMS editor: which substring texts are refused, how deleting a message or a
// substring renumbers what refers to it, the length counters, and how many texts the device's
// identifier ranges can hold.
#include <optional>
#include <string>
#include <string_view>

#include "model/configuration.h"
#include "model/sms_device_list.h"

namespace zv {

// The device numbers messages 20..79 and substrings 80..249.
constexpr size_t kMaxSmsMessages = kSmsMessageLastId - kSmsMessageFirstId + 1;        // 60
constexpr size_t kMaxSmsSubstrings = kSmsSubstringLastId - kSmsSubstringFirstId + 1;  // 170
// Entry 6 of SmsProfileList is the header of every SMS.
constexpr size_t kSmsHeaderProfile = 6;

// True when `text`, as substring number `index` (from 1), refers to itself: "%s"/"%d" with
// number index, or "%r" with number index or index - 1 (its restoration variant is the next
// substring).
bool SubstringRefersToItself(std::string_view text, int index, const Configuration& c);

// True when substring `index` (from 1) would hold `text` and a chain of references starting
// there runs into a cycle (which the device would follow for ever).
bool SubstringReferenceCycle(std::string_view text, int index, const Configuration& c);

// `text` after substring k (from 1) was deleted: references to k (and "%r" to k - 1) vanish,
// higher numbers go down by one, written without spaces.
std::string WithoutSubstring(std::string_view text, int k, const Configuration& c);

// Deletes message k (from 1): the events' SMS numbers equal to k become 0, greater ones go
// down by one. Nothing happens for a k with no message.
void DeleteSmsMessage(Configuration& c, int k);
// Deletes substring k (from 1) and rewrites every template of the substrings, the profile and
// the messages, in that order.
void DeleteSmsSubstring(Configuration& c, int k);

// The SMS limit of a preview: 70 when it holds a Cyrillic letter (sent as UCS2), else 160.
size_t SmsLengthLimit(std::string_view expansion);
inline bool SmsTooLong(std::string_view expansion) {
  return expansion.size() > SmsLengthLimit(expansion);
}
// The counter of a preview: its length and its limit, "83:70".
std::string SmsLengthCounter(std::string_view expansion);

// The message for a configuration whose messages or substrings do not fit the device's
// identifier ranges; nothing when they fit.
std::optional<std::string> SmsListsTooLong(const Configuration& c);

}  // namespace zv
