// Writes and reads one 4000-byte configuration segment through the real serial layer against
// the simulated transmitter paced at a baud rate, and prints how long it took against the time
// its bytes need on the wire, alone and with the 2 ms the protocol waits after each request.
// Ratio near 1: the protocol adds little beyond the line itself.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "link/com_port.h"
#include "link/device_protocol.h"
#include "link/posix_serial_port.h"
#include "sim/sim_device.h"
#include "support/served_pty.h"

namespace {

class QuietFeedback : public zv::Feedback {
 public:
  zv::MessageAnswer Message(const std::string& text, const std::string&, zv::MessageIcon,
                            zv::MessageButtons) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return zv::MessageAnswer::Ok;
  }
};

// Wire bytes of one request/answer pair: frames are 5 bytes plus the code and data.
double WireSeconds(size_t bytes, uint32_t baud) { return double(bytes) * 10.0 / baud; }

void Run(uint32_t baud, int baudIndex) {
  using namespace zv;
  sim::SimDevice device(SystemClock());
  const test::ServedPty served(device, baud);
  ::setenv("ZV_COM1", served.Path().c_str(), 1);

  QuietFeedback feedback;
  PosixSerialPort port;
  ComPort com(port, feedback);
  com.BaudIndex = baudIndex;
  if (com.OpenPort() != 0 || !TakeAccess(LinkOf(com), "")) std::exit(1);
  const DeviceLink link = LinkOf(com);
  std::vector<uint8_t> segment(4000, 0x5A);

  auto start = std::chrono::steady_clock::now();
  size_t wire = 0;
  for (size_t at = 0; at < segment.size(); at += kWriteChunk) {
    if (WriteEeprom(link, uint16_t(0x0800 + at), segment.data() + at, uint8_t(kWriteChunk))) std::exit(1);
    wire += (5 + 1 + 3 + kWriteChunk) + (5 + 1);
  }
  const double writeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double writeWire = WireSeconds(wire, baud);

  start = std::chrono::steady_clock::now();
  wire = 0;
  Answer answer;
  for (size_t at = 0; at < segment.size(); at += kReadChunk) {
    if (ReadEeprom(link, uint16_t(0x0800 + at), uint8_t(kReadChunk), answer)) std::exit(1);
    wire += (5 + 1 + 3) + (5 + 2 + kReadChunk);
  }
  const double readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double readWire = WireSeconds(wire, baud);

  const double writePauses = double(segment.size() / kWriteChunk) * kPauseMs / 1000.0;
  const double readPauses = double(segment.size() / kReadChunk) * kPauseMs / 1000.0;
  std::printf("%6u baud  write 4000 B: %.3f s, wire %.3f s, ratio %.2f (with pauses %.2f)   "
              "read 4000 B: %.3f s, wire %.3f s, ratio %.2f (with pauses %.2f)\n",
              baud, writeSeconds, writeWire, writeSeconds / writeWire,
              writeSeconds / (writeWire + writePauses), readSeconds, readWire,
              readSeconds / readWire, readSeconds / (readWire + readPauses));
  com.ClosePort();
}

}  // namespace

int main() {
  Run(115200, 7);
  Run(57600, 6);
  Run(19200, 3);
  return 0;
}
