#pragma once
// The window program on a simulated transmitter in-process with a fake clock: device waits,
// recordings and playbacks cost no real time. `sink` records the window's messages and must
// outlive this.
#include <memory>

#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/gui_session.h"

namespace zv::test {

struct SimulatedWindow {
  explicit SimulatedWindow(Feedback& sink, sim::SimSettings settings = {})
      : Device(Clock, std::move(settings)), Port(Device, Clock) {
    Session.Feedback.SetSink(&sink);
  }
  // False when the program refused to start.
  bool Start() { return Session.Start(&Port, Clock); }
  TForm1& Form() { return Session.Form(); }

  FakeClock Clock;
  sim::SimDevice Device;
  sim::SimPort Port;
  GuiSession Session;  // last: the windows go before the port they use
};

}  // namespace zv::test
