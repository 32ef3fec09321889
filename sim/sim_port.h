#pragma once
// A SerialPort wired straight to a SimDevice in the same process: writes reach the device at
// once, reads take its answer bytes. Waits for missing bytes go through the Clock, so a fake
// clock makes lost answers cost no real time. For tests where the POSIX port is not under test.
#include <mutex>
#include <string>

#include "link/clock.h"
#include "link/serial_port.h"
#include "sim/sim_device.h"

namespace zv::sim {

class SimPort final : public SerialPort {
 public:
  SimPort(SimDevice& device, Clock& clock) : device_(device), clock_(clock) {}

  PortOpenResult Open(const std::string& name, const LineSettings& settings,
                      std::string& why) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  void Purge() override;
  size_t Write(const uint8_t* data, size_t count) override;
  size_t Read(uint8_t* data, size_t count) override;
  void SetTimeouts(const PortTimeouts& timeouts) override;
  bool QueryCts(bool& cts) override;

  // Held while the device is used; take it to change the device (e.g. make its modem talk)
  // while a terminal thread reads.
  std::mutex& DeviceLock() { return lock_; }

  // What the next Open returns (Ok by default); CannotOpen explains itself as a missing device.
  PortOpenResult NextOpenResult = PortOpenResult::Ok;
  // The name and speed of the last successful open, and the time-outs in force.
  std::string OpenedName;
  uint32_t OpenedBaud = 0;
  PortTimeouts Timeouts;
  int Opens = 0;

 private:
  SimDevice& device_;
  Clock& clock_;
  std::mutex lock_;
  bool open_ = false;
};

}  // namespace zv::sim
