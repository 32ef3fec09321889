#pragma once
// A serial port that passes everything to another and counts the bytes both ways and the
// writes (one per request frame) while Counting is on: the wire time of a run, for benchmarks.
#include <cstddef>

#include "support/forwarding_port.h"

namespace zv::test {

class CountingPort : public ForwardingPort {
 public:
  using ForwardingPort::ForwardingPort;
  size_t Write(const uint8_t* d, size_t n) override {
    const size_t w = ForwardingPort::Write(d, n);
    if (Counting) {
      ++Frames;
      Bytes += w;
    }
    return w;
  }
  size_t Read(uint8_t* d, size_t n) override {
    const size_t r = ForwardingPort::Read(d, n);
    if (Counting) Bytes += r;
    return r;
  }

  bool Counting = true;
  size_t Bytes = 0, Frames = 0;
};

}  // namespace zv::test
