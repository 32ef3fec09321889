#pragma once
// The three user tables of the device: flags (entry 10), keys (entry 35) and passwords
// (entry 20), one slot per user number 1 to 32.
#include <array>
#include <cstdint>
#include <vector>

#include "link/device_protocol.h"
#include "model/configuration.h"

namespace zv {

constexpr int kUserSlots = 32;
constexpr int kKeyBytes = 6;
constexpr int kPasswordBytes = 3;

struct UserTables {
  std::array<uint8_t, kUserSlots> Flags{};
  std::array<uint8_t, kUserSlots * kKeyBytes> Keys{};
  std::array<uint8_t, kUserSlots * kPasswordBytes> Passwords{};
};

// The three password bytes programming writes for a user: its digits packed, or the bytes of
// an undecodable device password it keeps.
std::array<uint8_t, kPasswordBytes> UserPasswordBytes(const UserRec& user);
// The password of three device bytes: digits when the bytes are digits packed high nibble
// first with the unused nibbles 0xF; otherwise an empty text that keeps the bytes.
void SetUserPasswordBytes(UserRec& user, const uint8_t* bytes);

// Slot n is taken by the first user whose UserNumber is n; free slots 1 to 31 hold the flags
// 0x40, a free slot 32 0x80, no key and the password bytes 0xFF.
UserTables EncodeUserTables(const std::vector<UserRec>& users);

// The engineer first, then every user 1 to 31 whose flags lack the free mark 0x40.
std::vector<UserRec> DecodeUserTables(const UserTables& tables);

// "Считать описания": the address table, then the flags (entry 10), keys (entry 35) and
// passwords (entry 20). 0 on success; otherwise the failure's result (reported) and `tables`
// may be partly filled.
int ReadUserTables(const DeviceLink& link, UserTables& tables);

}  // namespace zv
