// Arbitrary bytes as what a device answers: DeviceTransaction must classify every answer with a
// documented result, never read past what arrived, and accept only well-formed frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/device_protocol.h"
#include "support/fake_clock.h"
#include "support/recording_feedback.h"
#include "support/scripted_port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  zv::test::ScriptedPort port;  // every try reads the bytes that follow
  port.Incoming.assign(data + 2, data + size);
  zv::test::FakeClock clock;
  zv::test::RecordingFeedback feedback;
  const int expectedCode = data[0] & 1 ? -1 : 0xA1;
  const size_t expectedLength = data[1] % 4 == 0 ? 0 : data[1];
  zv::Answer answer;
  const int result = zv::DeviceTransaction({port, feedback, clock}, zv::kCmdReadEeprom, 0, nullptr,
                                           answer, zv::kTries, zv::kPauseMs, expectedCode,
                                           expectedLength);
  if (result < 0 || result > 3) std::abort();
  if (result == zv::kDeviceOk) {
    const size_t length = answer[1];
    const bool wellFormed = answer[0] == 0 && answer[2] == uint8_t(length ^ 0xFF) &&
                            zv::FrameSum(answer.data(), length + 3) ==
                                uint16_t(answer[length + 3] << 8 | answer[length + 4]);
    if (!wellFormed || answer[3] == zv::kAnswerError) std::abort();
    if (expectedCode != -1 && answer[3] != expectedCode) std::abort();
    if (expectedLength && length != expectedLength + 1) std::abort();
  }
  return 0;
}
