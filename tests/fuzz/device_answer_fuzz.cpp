// Arbitrary bytes as what a device answers: DeviceTransaction must classify every answer with a
// documented result, never read past what arrived, and accept only well-formed frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "link/device_protocol.h"

namespace {

class StreamPort : public zv::SerialPort {
 public:
  std::deque<uint8_t> Incoming;
  zv::PortOpenResult Open(const std::string&, const zv::LineSettings&, std::string&) override {
    return zv::PortOpenResult::Ok;
  }
  void Close() override {}
  bool IsOpen() const override { return true; }
  void Purge() override {}  // the stream goes on: every try reads the next bytes
  size_t Write(const uint8_t*, size_t count) override { return count; }
  size_t Read(uint8_t* data, size_t count) override {
    size_t n = 0;
    while (n < count && !Incoming.empty()) {
      data[n++] = Incoming.front();
      Incoming.pop_front();
    }
    return n;
  }
  void SetTimeouts(const zv::PortTimeouts&) override {}
  bool QueryCts(bool&) override { return false; }
};

class NoClock : public zv::Clock {
 public:
  uint64_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override { now_ += ms; }

 private:
  uint64_t now_ = 0;
};

class Silent : public zv::Feedback {
 public:
  zv::MessageAnswer Message(const std::string&, const std::string&, zv::MessageIcon,
                            zv::MessageButtons) override {
    return zv::MessageAnswer::Ok;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  StreamPort port;
  port.Incoming.assign(data + 2, data + size);
  NoClock clock;
  Silent feedback;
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
