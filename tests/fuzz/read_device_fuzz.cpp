// Random device memory fed to ReadDevice through the simulated transmitter. The input either
// patches single bytes of a fully programmed configuration segment (even first byte: triples of
// offset high, offset low, value) or replaces the segment from its start (odd first byte).
// Reading must end in a configuration or a message, never in a crash or a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/device_protocol.h"
#include "link/program_device.h"
#include "link/read_device.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"

namespace {

using namespace zv;

class SilentFeedback : public Feedback {
 public:
  MessageAnswer Message(const std::string&, const std::string&, MessageIcon, MessageButtons) override {
    return MessageAnswer::Ok;
  }
};

Configuration BaseConfiguration() {
  Configuration c;
  c.GeneralEventCount = 3;
  c.RemoteCommandList.resize(8);
  c.PhoneParamList.resize(6);
  IntervalTableRec table;
  table.Count() = 1;
  table.Width(0) = 65535;
  c.IntervalTableList = {table};
  c.IntervalTextList.resize(1);
  for (int k = 0; k < kLoopCount; ++k) c.General.Params(param::LoopIntervalTable + k) = 0;
  for (int k = 0; k < kLoopCount; ++k) {
    c.General.Params(param::LoopMainSlot + k) = uint8_t(3 + 4 * k);
    c.General.Params(param::LoopSubSlot + k) = uint8_t(4 + 4 * k);
  }
  c.EventList.resize(19);
  DestinationRec d;
  d.Name = "d";
  d.Phones.resize(2);
  d.Phones[0].Name = "p";
  d.Phones[0].Dial = "123";
  c.DestinationList = {d, d};
  c.RelayItemLists[0].resize(2);
  c.RelayItemLists[0][0].EventType() = 1;
  c.ReactionList.resize(2);
  c.ReactionList[0].StepCount() = 2;
  c.ReactionList[0].Step(0) = 0x85;
  c.ReactionList[0].Step(1) = 20;
  SmsStringRec sms;
  sms.Name = "%(insEvNum) %s[1]";
  c.SmsMessageList = {sms};
  c.SmsSubstringList = {sms};
  c.TimeEventList.resize(2);
  UserRec u;
  u.UserNumber() = 3;
  u.Name = "12";
  c.UserRecList = {u};
  return c;
}

struct Base {
  std::vector<uint8_t> memory;
  Base() {
    test::FakeClock clock;
    sim::SimSettings settings;
    sim::SimDevice device(clock, settings);
    sim::SimPort port(device, clock);
    std::string why;
    SilentFeedback feedback;
    DeviceLink link{port, feedback, clock};
    Configuration c = BaseConfiguration();
    // The harness reads back what a working programming run left in the memory.
    if (port.Open("COM1", {}, why) != PortOpenResult::Ok || !TakeAccess(link, settings.Password) ||
        ProgramDevice(link, c) != kDeviceOk)
      std::abort();
    memory = device.Memory();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Base base;
  static const DefaultsFile defaults("/nonexistent/ZavIved.ini");
  test::FakeClock clock;
  sim::SimDevice device(clock);
  device.Memory() = base.memory;
  const size_t segment = sim::kSegmentStart;
  if (size > 0 && data[0] % 2 == 1) {
    size_t n = std::min<size_t>(size - 1, sim::kSegmentSize);
    std::copy_n(data + 1, n, device.Memory().begin() + segment);
  } else if (size > 0) {
    for (size_t i = 1; i + 2 < size; i += 3)
      device.Memory()[segment + (size_t(data[i] << 8 | data[i + 1]) % sim::kSegmentSize)] = data[i + 2];
  }
  sim::SimPort port(device, clock);
  std::string why;
  if (port.Open("COM1", {}, why) != PortOpenResult::Ok) std::abort();
  SilentFeedback feedback;
  DeviceLink link{port, feedback, clock};
  Configuration c = BaseConfiguration();
  // A refused memory ends in a message and the configuration as it was; both are fine here.
  (void)ReadDevice(link, c, defaults);
  return 0;
}
