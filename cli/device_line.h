#pragma once
// The serial line of the device subcommands: the machine's serial ports and clock, unless a
// process that runs the commands in-process (the soak harness) has put a line of its own in
// their place.
#include "link/clock.h"
#include "link/com_port.h"
#include "link/posix_serial_port.h"
#include "model/feedback.h"

namespace zv::cli {

// The port and clock of the commands run from now on; nullptr gives back the machine's.
// Both must outlive those commands.
void UseDeviceLine(SerialPort* port, Clock* clock);

// One command's port on the line in use.
class DeviceLine {
 public:
  explicit DeviceLine(Feedback& feedback);
  ComPort& Port() { return port_; }

 private:
  PosixSerialPort posix_;
  ComPort port_;
};

}  // namespace zv::cli
