#pragma once
// The modem capture file (".cap"): what the terminal receives, byte for byte, between a start
// mark and an end mark, with a mark for every change of the CTS line. Each hand-over goes
// straight to the file, so a crash of the program keeps what was captured; a new file is
// readable by its owner only, since typed PIN codes come back in the modem's echo.
// Also saves the terminal's text ("Сохранить как...").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

inline const char* const kCaptureFolderName = "Capture";  // in the program's data folder
inline const char* const kCaptureFileFilter = "*.cap";    // both dialogs
inline const char* const kCaptureExtension = ".cap";      // added to a name without one

// The current date and time of day as the user's system writes them (short date, long time),
// Windows-1251 text. The window program reads them from its locale; tests fix them.
struct CaptureStamp {
  std::string Date;
  std::string Time;
};

class CaptureTimeSource {
 public:
  virtual ~CaptureTimeSource() = default;
  virtual CaptureStamp Now() = 0;
};

enum class CaptureMode { Replace, Append };

class CaptureFile {
 public:
  explicit CaptureFile(CaptureTimeSource& time) : time_(time) {}
  ~CaptureFile();  // Stop()
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  // Opens `path` (replaced or added to) and writes the start mark "\n[Capture: date time]\n".
  // False when it cannot: Error() says why and the capture stays off. A capture under way is
  // stopped first.
  bool Start(const std::string& path, CaptureMode mode);
  // CaptureOn: a file is open.
  bool On() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // While on: the received bytes unchanged, and "\n[Cts On: time]\n" / "\n[Cts Off: time]\n".
  // A write that fails stops the capture (the file is closed) and returns false with Error().
  // Nothing happens while off.
  bool Received(const uint8_t* bytes, size_t count);
  bool CtsChanged(bool on);

  // Writes the end mark "\n[End: date time]\n" and closes the file. False, with Error(), when
  // the mark or the closing fails; the capture is off in every case. Nothing happens while off.
  bool Stop();

  // The message for the user about the last failure: what failed, the file, the system's reason.
  const std::string& Error() const { return error_; }

 private:
  bool Put(const std::string& text);
  bool Put(const uint8_t* bytes, size_t count);
  void Fail(const char* what, int errorNumber);

  CaptureTimeSource& time_;
  int fd_ = -1;
  std::string path_;
  std::string error_;
};

// "Сохранить как..." of the terminal: every line (Windows-1251) followed by CR LF, in a file
// replaced as a whole (a new one readable by its owner only). False with `error` (the message
// for the user) when it cannot be written.
bool SaveTerminalText(const std::string& path, const std::vector<std::string>& lines,
                      std::string& error);

}  // namespace zv
