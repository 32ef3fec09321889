#pragma once
// Rules of the remote-control page: the work phones' key rule, the per-phone modes of the
// call-control item and the command password. Texts returned here are UTF-8.
#include <cstdint>
#include <string>

namespace zv {

constexpr int kWorkPhones = 8;
// The phone-parameter item whose checked phones get a mode (the fourth under its root).
constexpr int kCallControlItem = 3;
constexpr uint8_t kModeManualStart = 0x80;  // the phone runs the relay's manual start
constexpr uint8_t kModeUserMask = 0x1F;     // otherwise it arms and disarms for user index + 1
// The longest command password the page lets the user type.
constexpr int kCommandPasswordMax = 8;

// What a key typed into a work-phone edit does.
enum class WorkPhoneKey {
  Accept,           // the character goes in
  ClearThenAccept,  // the text holds "?": it is emptied first, a new number starts
  AnyNumber,        // "?": the text becomes "???", the key itself is refused
  Refuse,
};
// `key` is one Windows-1251 character; a number key is refused once the text has `limit`
// characters.
WorkPhoneKey ClassifyWorkPhoneKey(const std::string& text, char key, int limit);

// "Тел 3", or with the mode of the call-control item "Тел 3 у.з." / "Тел 3 с\в.".
std::string PhoneItemText(int phone);
std::string PhoneItemText(int phone, uint8_t mode);

inline bool RunsManualStart(uint8_t mode) { return mode & kModeManualStart; }
inline uint8_t WithManualStart(uint8_t mode, bool on) {
  return on ? uint8_t(mode | kModeManualStart) : uint8_t(mode & ~kModeManualStart);
}
// Bits 0..4 become the user index; bits 5..7 stay.
inline uint8_t WithUserIndex(uint8_t mode, int index) {
  return uint8_t((mode & ~kModeUserMask) | (index & kModeUserMask));
}

// A character a command password may hold: the device pads with 0xFF and ends with 0x00, and
// control characters cannot be typed into a command.
bool IsCommandPasswordChar(char cp1251);

}  // namespace zv
