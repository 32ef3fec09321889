// Arbitrary bytes on the simulated transmitter's line, in every mode it has (device frames,
// AT-command pass-through, boot frames, the dial-up modem): it must never crash, never touch
// memory outside its own, and answer every valid request frame with one well-formed frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/device_protocol.h"
#include "sim/sim_device.h"

namespace {

class StepClock : public zv::Clock {
 public:
  uint64_t NowMs() override { return now_ += 7; }  // time moves on with every look
  void SleepMs(uint32_t ms) override { now_ += ms; }

 private:
  uint64_t now_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  StepClock clock;
  zv::sim::SimSettings settings;
  settings.DialUpModem = data[0] & 1;
  settings.MemorySize = 8192;
  zv::sim::SimDevice device(clock, settings);
  device.Receive(data + 1, size - 1);
  uint8_t out[256];
  while (device.TakeOutput(out, sizeof out)) {
  }

  // Whatever came before, after a pause a well-formed request gets its one answer frame (the
  // dial-up modem, when present, may still hold the line for itself).
  clock.SleepMs(1000);
  const uint8_t request[3] = {0x08, 0x00, 0x10};
  const auto frame = zv::BuildFrame(zv::kCmdReadEeprom, request, 3);
  device.Receive(frame.data(), frame.size());
  if (device.AtCommandMode()) std::abort();
  if (!settings.DialUpModem) {
    uint8_t answer[64];
    const size_t got = device.TakeOutput(answer, sizeof answer);
    if (got != 5 + 18 || answer[1] != 18 || answer[3] != zv::kAnswerMemory) std::abort();
  }
  return 0;
}
