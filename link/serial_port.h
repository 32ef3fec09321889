#pragma once
// The serial port seam: everything the device link, the terminal and the firmware loader need
// from a COM port. The POSIX implementation drives a real tty (or a pseudo-terminal); the
// simulator supplies an in-memory one for fast tests.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace zv {

// The frame is always 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS held
// inactive; only the rate varies.
struct LineSettings {
  uint32_t BaudRate = 115200;
};

// Time-outs in milliseconds, with the meaning of the Windows COM time-outs the device software
// was written against:
// - a read of n bytes returns as soon as n bytes have arrived;
// - otherwise it ends when ReadTotalMultiplier * n + ReadTotalConstant ms have passed since the
//   call (a total of 0 sets no such limit),
// - or when ReadInterval ms pass between two bytes after the first one (0: no interval limit);
// - ReadInterval = kTimeoutMax with both totals 0 returns at once with what has arrived;
// - all three read values 0 waits until n bytes have arrived.
// A write gives up after WriteTotalMultiplier * n + WriteTotalConstant ms (0 and 0: no limit).
inline constexpr uint32_t kTimeoutMax = std::numeric_limits<uint32_t>::max();

struct PortTimeouts {
  uint32_t ReadInterval = 0, ReadTotalMultiplier = 0, ReadTotalConstant = 0;
  uint32_t WriteTotalMultiplier = 0, WriteTotalConstant = 0;
};

// Results of SerialPort::Open, the same numbers OpenPort reports.
enum class PortOpenResult { Ok = 0, CannotOpen = 1, SettingsUnreadable = 2, SettingsRefused = 3 };

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens the port `name` ("COM1" … "COM8" or a device path, see docs/ports.md) exclusively and
  // applies `settings`. On CannotOpen `why` says what the system reported, in words a user can
  // act on (missing device, no permission, in use). A failed open leaves the port closed.
  [[nodiscard]] virtual PortOpenResult Open(const std::string& name, const LineSettings& settings,
                              std::string& why) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Drops everything queued in both directions.
  virtual void Purge() = 0;
  // Returns the number of bytes written (fewer on a write time-out or a failure).
  virtual size_t Write(const uint8_t* data, size_t count) = 0;
  // Reads up to `count` bytes under the read time-outs; returns how many arrived.
  [[nodiscard]] virtual size_t Read(uint8_t* data, size_t count) = 0;
  virtual void SetTimeouts(const PortTimeouts& timeouts) = 0;
  // The CTS line; false when the modem status cannot be queried (then nothing has changed).
  [[nodiscard]] virtual bool QueryCts(bool& cts) = 0;
};

}  // namespace zv
