/*
 * Converts between the configuration's user list and the device's three fixed-size user tables of
 * flags, keys and packed passwords. It also reads those tables from the device and moves them
 * through area pieces. EncodeUserTables and DecodeUserTables are the two directions;
 * ReadUserTables and the area codecs only move the raw arrays.
 */
#include "link/user_tables.h"

#include <algorithm>

#include "link/area_codecs.h"
#include "link/device_protocol.h"
#include "link/device_regions.h"
#include "model/user_rules.h"

namespace zv {
namespace {

constexpr uint8_t kFreeSlot = 0x40;
constexpr int kFlagsEntry = 10, kKeysEntry = 35, kPasswordsEntry = 20;

}  // namespace

std::array<uint8_t, kPasswordBytes> UserPasswordBytes(const UserRec& user) {
  // An empty name with a kept password writes back the three device bytes held in the kept value's
  // low 24 bits, so an undecodable password survives a round trip.
  if (user.Name.empty() && HasKeptPassword(user)) {
    const uint32_t kept = uint32_t(user.KeptPassword());
    return {uint8_t(kept >> 16), uint8_t(kept >> 8), uint8_t(kept)};
  }
  return EncodePassword(user.Name);
}

void SetUserPasswordBytes(UserRec& user, const uint8_t* bytes) {
  std::string digits;
  for (int i = 0; i < 2 * kPasswordBytes; ++i) {
    // Nibbles are taken high first and reading stops at the first nibble above 9, so bytes 12 3A
    // FF give "123".
    const int nibble = (bytes[i / 2] >> (i % 2 ? 0 : 4)) & 0xF;
    if (nibble > 9) break;
    digits += char('0' + nibble);
  }
  const auto packed = EncodePassword(digits);
  // The digits are accepted only when packing them reproduces all three bytes. Otherwise the raw
  // bytes are kept with bit 24 set, so 12 3A FF becomes 0x01123AFF.
  if (std::equal(packed.begin(), packed.end(), bytes)) {
    SetUserPassword(user, digits);
  } else {
    SetUserPassword(user, "");
    user.KeptPassword() = int32_t(0x01000000u | uint32_t(bytes[0]) << 16 |
                                  uint32_t(bytes[1]) << 8 | bytes[2]);
  }
}

int ReadUserTables(const DeviceLink& link, UserTables& t) {
  DeviceImage table;
  if (!ReadAddressTable(link, table)) return kDeviceError;
  DeviceProgress progress(link.Messages);
  // Progress covers every byte of the three tables. The && chain stops at the first region that
  // fails to read.
  progress.Start(int(t.Flags.size() + t.Keys.size() + t.Passwords.size()));
  const bool read =
      ReadRegion(link, t.Flags.data(), table.Entry(kFlagsEntry), t.Flags.size(), progress) &&
      ReadRegion(link, t.Keys.data(), table.Entry(kKeysEntry), t.Keys.size(), progress) &&
      ReadRegion(link, t.Passwords.data(), table.Entry(kPasswordsEntry), t.Passwords.size(),
                 progress);
  return read ? kDeviceOk : kDeviceError;
}

UserTables EncodeUserTables(const std::vector<UserRec>& users) {
  UserTables t;
  // Free slots keep 0xFF password bytes from this fill and zero key bytes from the array's
  // initialization.
  t.Passwords.fill(0xFF);
  for (int slot = 0; slot < kUserSlots; ++slot) {
    // When user numbers repeat, only the first user with that number fills the slot.
    auto user = std::find_if(users.begin(), users.end(),
                             [&](const UserRec& u) { return u.UserNumber() == slot + 1; });
    if (user == users.end()) {
      t.Flags[size_t(slot)] = slot + 1 == kEngineerUser ? 0x80 : kFreeSlot;
      continue;
    }
    t.Flags[size_t(slot)] = uint8_t(user->UserFlags());
    for (int i = 0; i < kKeyBytes; ++i) t.Keys[size_t(slot * kKeyBytes + i)] = uint8_t(user->KeyByte(i));
    const auto password = UserPasswordBytes(*user);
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
      // KeyPresent is set by any nonzero key byte, so an all-zero key reads as no key.
      if (u.KeyByte(i) != 0) u.KeyPresent() = 1;
    }
    SetUserPasswordBytes(u, &t.Passwords[size_t(slot * kPasswordBytes)]);
    users.push_back(u);
  };
  // The engineer is decoded whatever its flags hold; every other slot is skipped when its 0x40 bit
  // is set.
  add(kEngineerUser);
  for (int n = 1; n < kEngineerUser; ++n)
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
