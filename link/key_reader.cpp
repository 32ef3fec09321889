#include "link/key_reader.h"

#include <algorithm>

namespace zv {

KeyPoll PollKey(const DeviceLink& link, std::array<uint8_t, 6>& key) {
  Answer answer;
  const int result = DeviceTransaction(link, kCmdReadKey, 0, nullptr, answer, kTries, kPauseMs,
                                       kAnswerData, key.size());
  if (result != kDeviceOk) {
    const bool silent = result == kDeviceError && answer[kFrameCode] == kAnswerError &&
                        answer[kFrameData + 1] == kErrorSilent;
    return silent ? KeyPoll::NoKey : KeyPoll::Failed;
  }
  std::copy_n(answer.begin() + kFrameData, key.size(), key.begin());
  const bool empty = std::all_of(key.begin(), key.end(), [](uint8_t b) { return b == 0; });
  return empty ? KeyPoll::NoKey : KeyPoll::Read;
}

}  // namespace zv
