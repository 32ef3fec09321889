/*
 * Writes the capture log through a raw file descriptor, with no buffering of its own. Start opens
 * the file and writes the start mark, Received and CtsChanged append while fd_ is open, and Stop
 * writes the end mark and closes the file. Every write goes through Put, which closes the file at
 * once on failure, so On() turns false and Error() holds the message built by Fail.
 * SaveTerminalText is separate and hands the joined lines to ReplaceFileContents.
 */
#include "loader/capture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "model/replace_file.h"

namespace zv {
namespace {

constexpr const char* kCannotOpen = "Невозможно открыть файл записи\r\n";    // + path, reason
constexpr const char* kCannotWrite = "Ошибка записи в файл\r\n";             // + path, reason
constexpr const char* kCaptureStopped = "\r\nЗапись остановлена.";
constexpr const char* kCannotSave = "Невозможно сохранить файл\r\n";         // + path, reason

// 0 when every byte was written, otherwise the system's error number.
int WriteAll(int fd, const uint8_t* bytes, size_t count) {
  // write may take fewer bytes than asked: the loop continues from where it stopped, retries after
  // a signal interruption, and treats a zero return as EIO so it cannot spin.
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes += written;
    count -= size_t(written);
  }
  return 0;
}

}  // namespace

CaptureFile::~CaptureFile() { Stop(); }

bool CaptureFile::Start(const std::string& path, CaptureMode mode) {
  // A running capture gets its end mark and is closed before the new file is opened.
  Stop();
  error_.clear();
  path_ = path;
  // Mode 0600 applies only when the file is created; an existing file keeps its permissions.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == CaptureMode::Append ? O_APPEND : O_TRUNC);
  fd_ = ::open(path.c_str(), flags, 0600);
  if (fd_ < 0) {
    Fail(kCannotOpen, errno);
    return false;
  }
  const CaptureStamp now = time_.Now();
  return Put("\n[Capture: " + now.Date + " " + now.Time + "]\n");
}

bool CaptureFile::Received(const uint8_t* bytes, size_t count) {
  return !On() || Put(bytes, count);
}

bool CaptureFile::CtsChanged(bool on) {
  if (!On()) return true;
  return Put(std::string(on ? "\n[Cts On: " : "\n[Cts Off: ") + time_.Now().Time + "]\n");
}

bool CaptureFile::Stop() {
  if (!On()) return true;
  const CaptureStamp now = time_.Now();
  if (!Put("\n[End: " + now.Date + " " + now.Time + "]\n")) return false;
  // fd_ is cleared before close, so the capture is off even when close fails.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(kCannotWrite, errno);
    return false;
  }
  return true;
}

bool CaptureFile::Put(const std::string& text) {
  return Put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool CaptureFile::Put(const uint8_t* bytes, size_t count) {
  const int error = WriteAll(fd_, bytes, count);
  if (error == 0) return true;
  // A capture that has lost bytes is no record any more: it ends here, and the user is told.
  ::close(fd_);
  fd_ = -1;
  Fail(kCannotWrite, error);
  return false;
}

void CaptureFile::Fail(const char* what, int errorNumber) {
  error_ = what + path_ + "\r\n" + FileErrorReason(errorNumber);
  // The message constants are compared by pointer: only write failures get the note that capture
  // has stopped, open failures do not.
  if (what == kCannotWrite) error_ += kCaptureStopped;
}

bool SaveTerminalText(const std::string& path, const std::vector<std::string>& lines,
                      std::string& error) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  std::string reason;
  if (ReplaceFileContents(path, text, reason, /*ownerOnlyWhenNew=*/true)) return true;
  error = kCannotSave + path + "\r\n" + reason;
  return false;
}

}  // namespace zv
