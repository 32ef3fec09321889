/*
 * Holds the injected port and clock in file-level pointers; every DeviceLine built afterwards uses
 * them, or else its own PosixSerialPort and the SystemClock.
 */
#include "cli/device_line.h"

namespace zv::cli {
namespace {

SerialPort* linePort = nullptr;
Clock* lineClock = nullptr;

}  // namespace

void UseDeviceLine(SerialPort* port, Clock* clock) {
  linePort = port;
  lineClock = clock;
}

// posix_ is declared before port_, so it is already constructed when port_ binds to it.
DeviceLine::DeviceLine(Feedback& feedback)
    : port_(linePort ? *linePort : posix_, feedback, lineClock ? *lineClock : SystemClock()) {}

}  // namespace zv::cli
