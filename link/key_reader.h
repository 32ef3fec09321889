#pragma once
// One poll of the device's touch-memory reader (ReadKey, no access needed).
#include <array>
#include <cstdint>

#include "link/device_protocol.h"

namespace zv {

enum class KeyPoll {
  Read,     // a key lies on the reader; its six bytes are in `key`
  NoKey,    // nothing yet: the device's silent error, or six zero bytes
  Failed,   // a failure that has been reported (no link, a short answer, another device error)
};

KeyPoll PollKey(const DeviceLink& link, std::array<uint8_t, 6>& key);

}  // namespace zv
