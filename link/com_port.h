#pragma once
// The one COM port of the program and its state: which port and speed the programming page has
// chosen, whether the firmware loader forces 115200, and the terminal thread while terminal mode
// holds the port. The main window owns one ComPort; every device operation, the terminal and
// the loader go through it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/clock.h"
#include "link/com_transmit.h"
#include "link/port_names.h"
#include "link/serial_port.h"
#include "model/feedback.h"

namespace zv {

// The read time-out's constant at `baud`: how long a device has to start its answer beyond the
// answer's own bytes. 100 ms at 115200; 514 ms at 4800, 945 ms at 2400.
uint32_t AnswerWaitMs(uint32_t baud);

class ComPort {
 public:
  ComPort(SerialPort& port, Feedback& feedback, Clock& clock = SystemClock());
  ~ComPort();
  ComPort(const ComPort&) = delete;
  ComPort& operator=(const ComPort&) = delete;

  // The selected item of ComboBox22 (0 = "Com1"); set by ComboBox22Change.
  int PortIndex = 0;
  // A device path opened instead of COM<PortIndex + 1> when not empty: the command-line tool
  // takes paths as well as COM names. The window program leaves it empty.
  std::string PortPath;
  // The selected item of ComboBox24 (BaudListItems); the speed used is read at OpenPort.
  int BaudIndex = kDefaultBaudItem;
  // True while the firmware loader window is shown: the port then always opens at 115200.
  bool LoaderFastBaud = false;
  // Called by ClosePort before the port is closed.
  std::function<void()> OnClose;

  // 0 success; 1 the port cannot be opened; 2 its settings cannot be read; 3 the new settings
  // are refused. Every failure has been reported and leaves the port closed. While terminal
  // mode holds the port a device operation is refused with result 1 (reported; the terminal
  // keeps the port), so that it never shares the port with the terminal thread. Sets the
  // device time-outs 100, 1, 100, 1, 1 at 115200; below 10 000 baud the two per-byte values
  // become the byte's wire time in whole ms (2 at 9600, 3 at 4800, 5 at 2400), and below
  // 115200 the answer's constant grows (AnswerWaitMs).
  [[nodiscard]] int OpenPort();
  // Stops the terminal thread (if any), runs OnClose, closes the port. Always 0.
  int ClosePort();
  void SetPortTimeouts(uint32_t readInterval, uint32_t readTotalMultiplier,
                       uint32_t readTotalConstant, uint32_t writeTotalMultiplier,
                       uint32_t writeTotalConstant);
  bool IsOpen() const { return port_.IsOpen(); }
  // PortPath when set, otherwise "COM" followed by PortIndex + 1.
  std::string DeviceName() const;
  uint32_t BaudRate() const;

  // Terminal mode (CheckBox48): on an open port sets the terminal time-outs (0, 1, 0, 0, 0) and
  // starts the transmit thread with the given hand-overs (see ComTransmit). `stopping` runs on
  // the caller's thread whenever terminal mode ends, before the thread is waited for: a window
  // that hands over synchronously releases a waiting hand-over there. False when no port is
  // open.
  [[nodiscard]] bool StartTerminal(ComTransmit::ReceivedFn received, ComTransmit::CtsFn ctsChanged,
                     std::function<void()> stopping = {});
  // Asks the thread to stop and waits until it has left its loop; the port stays open.
  void StopTerminal();
  bool TerminalOpen() const { return transmit_ != nullptr; }
  // Typed characters for the terminal (TerminalTxBuffer); false when dropped.
  bool TerminalKey(uint8_t ch);
  // Bytes that go out as one unit behind the keys already typed (TerminalTxBuffer); false
  // when terminal mode is off or they do not all fit.
  bool TerminalSend(const uint8_t* bytes, size_t count);

  SerialPort& Port() { return port_; }
  Feedback& UserFeedback() { return feedback_; }
  Clock& Time() { return clock_; }

 private:
  SerialPort& port_;
  Feedback& feedback_;
  Clock& clock_;
  std::unique_ptr<ComTransmit> transmit_;
  std::function<void()> terminalStopping_;
};

}  // namespace zv
