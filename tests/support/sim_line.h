#pragma once
// A simulated transmitter on an in-process line, for tests where the POSIX port is not under
// test. The line must outlive whatever uses it.
#include <utility>

#include "link/clock.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"

namespace zv::test {

struct SimLine {
  explicit SimLine(sim::SimSettings settings = {})
      : Device(SystemClock(), std::move(settings)), Port(Device, SystemClock()) {}

  sim::SimDevice Device;
  sim::SimPort Port;
};

}  // namespace zv::test
