/*
 * Polls the touch-memory reader once, telling apart a key present, no key yet, and a reported
 * failure. The device's silent error and an all-zero key count as no key.
 */
#include "link/key_reader.h"

#include <algorithm>

#include "model/user_rules.h"

namespace zv {

KeyPoll PollKey(const DeviceLink& link, std::array<uint8_t, 6>& key) {
  Answer answer;
  const int result = DeviceTransaction(link, kCmdReadKey, 0, nullptr, answer, kTries, kPauseMs,
                                       kAnswerData, key.size());
  if (result != kDeviceOk) {
    // Error 18 produced no message, so it is treated as an empty reader and not as a failure.
    const bool silent = result == kDeviceError && answer[kFrameCode] == kAnswerError &&
                        answer[kFrameData + 1] == kErrorSilent;
    return silent ? KeyPoll::NoKey : KeyPoll::Failed;
  }
  std::copy_n(answer.begin() + kFrameData, key.size(), key.begin());
  // The six bytes are copied first and then judged by IsKeyCode. A NoKey result can therefore
  // leave the polled bytes in key.
  return IsKeyCode(key) ? KeyPoll::Read : KeyPoll::NoKey;
}

}  // namespace zv
