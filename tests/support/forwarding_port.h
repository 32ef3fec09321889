#pragma once
// A serial port in front of another that passes every call on: the base of test ports that
// watch or count some of the calls and override only those.
#include <string>

#include "link/serial_port.h"

namespace zv::test {

class ForwardingPort : public SerialPort {
 public:
  explicit ForwardingPort(SerialPort& inner) : inner_(inner) {}
  PortOpenResult Open(const std::string& n, const LineSettings& s, std::string& why) override { return inner_.Open(n, s, why); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  void Purge() override { inner_.Purge(); }
  size_t Write(const uint8_t* d, size_t n) override { return inner_.Write(d, n); }
  size_t Read(uint8_t* d, size_t n) override { return inner_.Read(d, n); }
  void SetTimeouts(const PortTimeouts& t) override { inner_.SetTimeouts(t); }
  bool QueryCts(bool& cts) override { return inner_.QueryCts(cts); }

 private:
  SerialPort& inner_;
};

}  // namespace zv::test
