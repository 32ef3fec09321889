/*
 * Rules of the users page, applied to UserRec values in place. Display names and the key text are
 * for showing; the password check, free numbers and NewUser are for adding users. The column
 * toggles map loop column c to bit 0x08 >> (c - 1) through LoopBit. StoreKey moves a key so that
 * it ends up with the chosen user alone.
 */
#include "model/user_rules.h"

#include <algorithm>
#include <cstdio>

namespace zv {

namespace {

std::string TwoDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

}  // namespace

std::string UserDisplayName(int number) {
  if (number == kEngineerUser) return "Инженер";
  if (number == kManualStartUser) return "Польз. " + TwoDigits(number) + " (\"Ручной запуск\" реле)";
  // This covers 28 to 31; any other number, including 0 and numbers above 32, falls through to the
  // plain form.
  if (number >= kFirstPerimeterUser && number < kEngineerUser)
    return "Польз. " + TwoDigits(number) + " (Периметр)";
  return "Пользователь " + TwoDigits(number);
}

std::string KeyCodeText(const UserRec& user) {
  // Three bytes hold two hex digits and the terminator, which is enough because each value is cast
  // to uint8_t first.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", unsigned(uint8_t(user.Reserved())));
  std::string code = text;
  for (int i = 5; i >= 0; --i) {
    std::snprintf(text, sizeof text, "%02X", unsigned(uint8_t(user.KeyByte(i))));
    code += text;
  }
  return code;
}

bool ControlsLoop(const UserRec& user, int column) {
  return (user.UserFlags() & LoopBit(column)) != 0;
}

bool IsUserPassword(const std::string& text) {
  return text.size() <= size_t(kMaxPasswordDigits) &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<int> FreeUserNumbers(const std::vector<UserRec>& users) {
  std::vector<int> free;
  // A number held by several users is left out once; users numbered 0, 32 or above do not affect
  // the result.
  for (int n = 1; n < kEngineerUser; ++n)
    if (std::none_of(users.begin(), users.end(), [n](const UserRec& u) { return u.UserNumber() == n; }))
      free.push_back(n);
  return free;
}

UserRec NewUser(int number) {
  UserRec user;
  user.UserNumber() = number;
  return user;
}

void ToggleLoopForAll(std::vector<UserRec>& users, int column) {
  if (column < 1 || column > kLoopColumns) return;
  const int bit = LoopBit(column);
  // The choice is made once, before the loop, so every user ends up with the same value in that
  // bit: if one user of three holds it, all three are cleared.
  const bool anySet =
      std::any_of(users.begin(), users.end(), [bit](const UserRec& u) { return u.UserFlags() & bit; });
  for (UserRec& u : users) u.UserFlags() = anySet ? (u.UserFlags() & ~bit) : (u.UserFlags() | bit);
}

void ToggleUserLoops(UserRec& user, int column) {
  if (column == 0) {
    // The low four bits are the four loops. If any of them is set, all four are cleared; if none
    // is set, all four are set. Other flag bits are kept.
    constexpr int kAllLoops = 0x0F;
    user.UserFlags() = (user.UserFlags() & kAllLoops) ? (user.UserFlags() & ~kAllLoops)
                                                      : (user.UserFlags() | kAllLoops);
  } else if (column >= 1 && column <= kLoopColumns) {
    user.UserFlags() ^= LoopBit(column);
  }
}

bool IsKeyCode(const KeyCode& key) {
  return std::any_of(key.begin(), key.end(), [](uint8_t b) { return b != 0; });
}

std::vector<size_t> StoreKey(std::vector<UserRec>& users, size_t index, const KeyCode& key) {
  std::vector<size_t> changed;
  if (index >= users.size()) return changed;
  UserRec& owner = users[index];
  owner.KeyPresent() = 1;
  for (int i = 0; i < 6; ++i) owner.KeyByte(i) = key[size_t(i)];
  // The owner comes first in the result, before any user it took the key from.
  changed.push_back(index);
  for (size_t i = 0; i < users.size(); ++i) {
    UserRec& other = users[i];
    if (i == index) continue;
    bool same = true;
    // Only the six key bytes are compared, not KeyPresent, so a matching user is cleared and
    // reported even when its flag was already 0.
    for (int b = 0; b < 6; ++b) same = same && uint8_t(other.KeyByte(b)) == key[size_t(b)];
    if (!same) continue;
    other.KeyPresent() = 0;
    for (int b = 0; b < 6; ++b) other.KeyByte(b) = 0;
    changed.push_back(i);
  }
  return changed;
}

void SetUserPassword(UserRec& user, const std::string& digits) {
  user.Name = digits;
  // Zeroing KeptPassword drops the stored bytes, so HasKeptPassword reads false afterwards.
  user.KeptPassword() = 0;
}

// Only the top byte decides: 1 there means a kept password, whatever the lower three bytes hold.
bool HasKeptPassword(const UserRec& user) { return (user.KeptPassword() >> 24) == 1; }

}  // namespace zv
