#pragma once
// One firmware run ("Запрограммировать"): the file is read and checked, the port opened at the
// loader speed, the program memory erased, the image sent in 64-byte blocks and the run
// finished; in remote mode through a modem data call. The port is closed on every way out.
#include <atomic>
#include <string>

#include "link/com_port.h"
#include "loader/firmware_image.h"
#include "loader/loader_line.h"
#include "loader/loader_view.h"
#include "loader/modem_connection.h"

namespace zv {

struct FirmwareRunSettings {
  std::string Path;
  bool Remote = false;     // through a modem call (CheckBox48)
  std::string Pin, Phone;  // Edit8, Edit5
};

enum class FirmwareRunResult {
  Programmed,    // "Устройство запрограммированно"
  FileRefused,   // nothing reached the device
  PortFailed,
  ModemFailed,   // the call could not be made (shown)
  NoLink,        // "Нет связи." (or cancelled during the erase)
  LinkLost,      // "Потеря связи."
  Cancelled,
};

inline constexpr const char* kProgrammed = "Устройство запрограммированно";

class FirmwareRun {
 public:
  // `port` must have LoaderFastBaud set by whoever shows the loader.
  FirmwareRun(ComPort& port, LoaderView& view) : port_(port), view_(view) {}

  FirmwareRunResult Run(const FirmwareRunSettings& settings);
  // "Отменить": every wait checks it; safe to call from the window while Run waits.
  void Cancel() { cancel_ = true; }
  bool Running() const { return running_; }

  // Blocks to send in this run and the faulty answers so far.
  int Blocks() const { return blocks_; }
  int Faulty() const { return faulty_; }

  static constexpr uint32_t kLocalAnswerMs = 300, kRemoteAnswerMs = 2000, kBlockAnswerMs = 100;
  static constexpr uint32_t kSilenceMs = 30000, kRemoteSettleMs = 1000;
  static constexpr int kEraseTries = 10, kFinishTries = 6;

 private:
  FirmwareRunResult Program(const FirmwareRunSettings& settings, FirmwareImage& image,
                            LoaderLine& line);
  FirmwareRunResult SendBlocks(const FirmwareRunSettings& settings, FirmwareImage& image,
                               LoaderLine& line, ModemConnection& modem);
  // Ends a run that stopped after the erase: hangs up a remote call and says why; a cancel
  // is told as such, since the device is left without its program.
  FirmwareRunResult StopAfterErase(const FirmwareRunSettings& settings, ModemConnection& modem,
                                   FirmwareRunResult failure);
  // Sends `command` up to `tries` times, each waiting `timeoutMs` for its answer.
  bool Request(LoaderLine& line, uint8_t command, int tries, uint32_t timeoutMs);
  void ShowFaulty(LoaderLine& line);

  ComPort& port_;
  LoaderView& view_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  int blocks_ = 0, faulty_ = 0;
};

}  // namespace zv
