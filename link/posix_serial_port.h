#pragma once
// SerialPort on a POSIX tty (termios and poll). Works on pseudo-terminals too, where the modem
// lines do not exist: their queries fail and count as "no change".
#include "link/serial_port.h"

namespace zv {

class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort() = default;
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  PortOpenResult Open(const std::string& name, const LineSettings& settings,
                      std::string& why) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  void Purge() override;
  size_t Write(const uint8_t* data, size_t count) override;
  size_t Read(uint8_t* data, size_t count) override;
  void SetTimeouts(const PortTimeouts& timeouts) override { timeouts_ = timeouts; }
  bool QueryCts(bool& cts) override;

 private:
  int fd_ = -1;
  uint32_t baudRate_ = 0;
  PortTimeouts timeouts_;
};

// Sets a rate that has no Bxxx constant (28800) on an open tty; false when refused.
bool SetCustomBaudRate(int fd, uint32_t baudRate);

}  // namespace zv
