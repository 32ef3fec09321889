#pragma once
// A SerialPort that keeps what is written and answers from a script of incoming bytes, without
// waiting: a read takes what the script still holds. Purge counts, and leaves the script alone,
// so that every try of a transaction reads the bytes that follow.
#include <deque>
#include <string>
#include <vector>

#include "link/serial_port.h"

namespace zv::test {

class ScriptedPort : public SerialPort {
 public:
  std::vector<uint8_t> Written;
  std::deque<uint8_t> Incoming;
  int Purges = 0;

  PortOpenResult Open(const std::string&, const LineSettings&, std::string&) override {
    return PortOpenResult::Ok;
  }
  void Close() override {}
  bool IsOpen() const override { return true; }
  void Purge() override { ++Purges; }
  size_t Write(const uint8_t* data, size_t count) override {
    Written.insert(Written.end(), data, data + count);
    return count;
  }
  size_t Read(uint8_t* data, size_t count) override {
    size_t n = 0;
    while (n < count && !Incoming.empty()) {
      data[n++] = Incoming.front();
      Incoming.pop_front();
    }
    return n;
  }
  void SetTimeouts(const PortTimeouts&) override {}
  bool QueryCts(bool&) override { return false; }
};

}  // namespace zv::test
