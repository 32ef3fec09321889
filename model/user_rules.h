#pragma once
// Rules of the users page: display names, the key code text, passwords, free numbers, the loop
// columns and the moving of a key between users. Texts returned here are UTF-8.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

constexpr int kEngineerUser = 32;
constexpr int kManualStartUser = 27;
constexpr int kFirstPerimeterUser = 28;
constexpr int kMaxPasswordDigits = 6;
constexpr int kLoopColumns = 4;        // list columns 1..4 are loops 1..4
constexpr int kKeyColumn = 5;          // "Dizav"

using KeyCode = std::array<uint8_t, 6>;

// "Инженер", "Польз. 27 (\"Ручной запуск\" реле)", "Польз. 28 (Периметр)", "Пользователь 05".
std::string UserDisplayName(int number);

// The reserved byte, then the key bytes from the last to the first: 14 upper-case hex digits.
std::string KeyCodeText(const UserRec& user);

// The loop bit of list column 1..4 (0x08 for loop 1 ... 0x01 for loop 4).
inline int LoopBit(int column) { return 0x08 >> (column - 1); }
bool ControlsLoop(const UserRec& user, int column);

// A password the page stores: 0 to 6 decimal digits.
bool IsUserPassword(const std::string& text);

// Numbers 1..31 that no user of the list holds, ascending.
std::vector<int> FreeUserNumbers(const std::vector<UserRec>& users);

// A new user: the number, no flags, no key, an empty password.
UserRec NewUser(int number);

// Header click on loop column 1..4: clears the loop bit in every user when any holds it,
// otherwise sets it in every user.
void ToggleLoopForAll(std::vector<UserRec>& users, int column);
// Double click on column 0 ("Пользователи": all four loops off when any is on, else all on) or
// a loop column (that loop's bit).
void ToggleUserLoops(UserRec& user, int column);

// Six zero bytes are what an empty reader gives, not a key.
bool IsKeyCode(const KeyCode& key);
// Gives user `index` the key and takes it from every other user holding the same bytes.
// Returns the positions of the users that changed.
std::vector<size_t> StoreKey(std::vector<UserRec>& users, size_t index, const KeyCode& key);

// A password the device holds that does not read as digits is kept as its bytes (see
// UserRec::KeptPassword); typing a password replaces it.
void SetUserPassword(UserRec& user, const std::string& digits);
bool HasKeptPassword(const UserRec& user);

}  // namespace zv
