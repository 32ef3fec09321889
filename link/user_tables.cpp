#include "link/user_tables.h"

#include <algorithm>

#include "link/area_codecs.h"
#include "link/device_protocol.h"
#include "link/dial_string.h"

namespace zv {
namespace {

constexpr int kEngineer = 32;
constexpr uint8_t kFreeSlot = 0x40;
constexpr int kFlagsEntry = 10, kKeysEntry = 35, kPasswordsEntry = 20;

}  // namespace

UserTables EncodeUserTables(const std::vector<UserRec>& users) {
  UserTables t;
  t.Passwords.fill(0xFF);
  for (int slot = 0; slot < kUserSlots; ++slot) {
    auto user = std::find_if(users.begin(), users.end(),
                             [&](const UserRec& u) { return u.UserNumber() == slot + 1; });
    if (user == users.end()) {
      t.Flags[size_t(slot)] = slot + 1 == kEngineer ? 0x80 : kFreeSlot;
      continue;
    }
    t.Flags[size_t(slot)] = uint8_t(user->UserFlags());
    for (int i = 0; i < kKeyBytes; ++i) t.Keys[size_t(slot * kKeyBytes + i)] = uint8_t(user->KeyByte(i));
    auto password = EncodePassword(user->Name);
    std::copy(password.begin(), password.end(), t.Passwords.begin() + slot * kPasswordBytes);
  }
  return t;
}

std::vector<UserRec> DecodeUserTables(const UserTables& t) {
  std::vector<UserRec> users;
  auto add = [&](int number) {
    int slot = number - 1;
    UserRec u;
    u.UserNumber() = number;
    u.UserFlags() = t.Flags[size_t(slot)];
    for (int i = 0; i < kKeyBytes; ++i) {
      u.KeyByte(i) = t.Keys[size_t(slot * kKeyBytes + i)];
      if (u.KeyByte(i) != 0) u.KeyPresent() = 1;
    }
    u.Name = UnpackDialString(&t.Passwords[size_t(slot * kPasswordBytes)], kPasswordBytes, 0xF);
    users.push_back(u);
  };
  add(kEngineer);
  for (int n = 1; n < kEngineer; ++n)
    if (!(t.Flags[size_t(n - 1)] & kFreeSlot)) add(n);
  return users;
}

namespace area {

Pieces EncodeUsers(const EncodeContext& x) {
  UserTables t = EncodeUserTables(x.Config.UserRecList);
  return {AreaPiece{kPasswordsEntry, {t.Passwords.begin(), t.Passwords.end()}},
          AreaPiece{kFlagsEntry, {t.Flags.begin(), t.Flags.end()}},
          AreaPiece{kKeysEntry, {t.Keys.begin(), t.Keys.end()}}};
}

void DecodeUsers(DecodeContext& x) {
  UserTables t;
  ImageCursor flags = x.Area(kFlagsEntry), keys = x.Area(kKeysEntry), passwords = x.Area(kPasswordsEntry);
  std::copy_n(flags.Take(t.Flags.size()), t.Flags.size(), t.Flags.begin());
  std::copy_n(keys.Take(t.Keys.size()), t.Keys.size(), t.Keys.begin());
  std::copy_n(passwords.Take(t.Passwords.size()), t.Passwords.size(), t.Passwords.begin());
  x.Config.UserRecList = DecodeUserTables(t);
}

}  // namespace area
}  // namespace zv
