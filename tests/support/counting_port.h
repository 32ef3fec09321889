#pragma once
// A serial port that passes everything to another and counts the bytes both ways and the
// writes (one per request frame) while Counting is on: the wire time of a run, for benchmarks.
#include <cstddef>
#include <string>

#include "link/serial_port.h"

namespace zv::test {

class CountingPort : public SerialPort {
 public:
  explicit CountingPort(SerialPort& inner) : inner_(inner) {}
  PortOpenResult Open(const std::string& n, const LineSettings& s, std::string& why) override { return inner_.Open(n, s, why); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  void Purge() override { inner_.Purge(); }
  size_t Write(const uint8_t* d, size_t n) override {
    const size_t w = inner_.Write(d, n);
    if (Counting) {
      ++Frames;
      Bytes += w;
    }
    return w;
  }
  size_t Read(uint8_t* d, size_t n) override {
    const size_t r = inner_.Read(d, n);
    if (Counting) Bytes += r;
    return r;
  }
  void SetTimeouts(const PortTimeouts& t) override { inner_.SetTimeouts(t); }
  bool QueryCts(bool& cts) override { return inner_.QueryCts(cts); }

  bool Counting = true;
  size_t Bytes = 0, Frames = 0;

 private:
  SerialPort& inner_;
};

}  // namespace zv::test
