#include "link/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "link/clock.h"
#include "link/port_names.h"

namespace zv {
namespace {

// The port's own time-outs run on the machine's time, whatever clock the caller waits on.
int64_t NowMs() { return int64_t(SystemClock().NowMs()); }

// Why an open failed, in words that tell the user what to do about it.
std::string DescribeOpenError(const std::string& path, int error) {
  switch (error) {
    case ENOENT:
      return path + ": такого устройства нет. Проверьте кабель и номер порта или задайте путь "
                    "к порту переменной окружения ZV_COM1 … ZV_COM8 (подробнее: man zuzavizar).";
    case EACCES:
    case EPERM:
      return path + ": нет прав доступа к порту. Добавьте пользователя в группу dialout "
                    "(sudo usermod -aG dialout $USER) и войдите в систему заново.";
    case EBUSY:
      return path + ": порт занят другой программой.";
    case EIO:
    case ENXIO:
    case ENODEV:
      return path + ": устройство не отвечает (в системе нет такого порта).";
    default:
      return path + ": " + std::strerror(error) + ".";
  }
}

speed_t StandardSpeed(uint32_t baudRate) {
  switch (baudRate) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

}  // namespace

PosixSerialPort::~PosixSerialPort() { Close(); }

PortOpenResult PosixSerialPort::Open(const std::string& name, const LineSettings& settings,
                                     std::string& why) {
  Close();
  const std::string path = ResolvePortPath(name);
  if (path.empty()) {
    why = "Неизвестное имя порта \"" + name + "\" (ожидается COM1 … COM8 или путь к устройству).";
    return PortOpenResult::CannotOpen;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = DescribeOpenError(path, errno);
    return PortOpenResult::CannotOpen;
  }
  auto fail = [&](PortOpenResult result, std::string reason) {
    ::close(fd);
    why = std::move(reason);
    return result;
  };
  if (!::isatty(fd)) return fail(PortOpenResult::CannotOpen, path + ": это не последовательный порт.");
  // Exclusive use: the lock keeps out every other user of this convention (root included),
  // TIOCEXCL every other program that opens the tty without being root.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return fail(PortOpenResult::CannotOpen, DescribeOpenError(path, EBUSY));
  ::ioctl(fd, TIOCEXCL);

  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return fail(PortOpenResult::SettingsUnreadable, {});
  tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK |
                           PARMRK | BRKINT | IGNBRK);
  tio.c_oflag &= ~tcflag_t(OPOST);
  tio.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  const speed_t speed = StandardSpeed(settings.BaudRate);
  if (speed != B0) {
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
  }
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return fail(PortOpenResult::SettingsRefused, {});
  if (speed == B0 && !SetCustomBaudRate(fd, settings.BaudRate))
    return fail(PortOpenResult::SettingsRefused, {});

  // DTR and RTS held inactive; a pseudo-terminal has neither, which is fine.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd, TIOCMBIC, &lines);
  fd_ = fd;
  baudRate_ = settings.BaudRate;
  timeouts_ = {};
  return PortOpenResult::Ok;
}

void PosixSerialPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
  baudRate_ = 0;
}

void PosixSerialPort::Purge() {
  if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

size_t PosixSerialPort::Write(const uint8_t* data, size_t count) {
  if (fd_ < 0) return 0;
  const auto began = std::chrono::steady_clock::now();
  const uint64_t total =
      uint64_t(timeouts_.WriteTotalMultiplier) * count + timeouts_.WriteTotalConstant;
  const int64_t deadline = NowMs() + int64_t(std::min<uint64_t>(total, INT32_MAX));
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, data + done, count - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    int waitMs = -1;
    if (total > 0) {
      waitMs = int(deadline - NowMs());
      if (waitMs <= 0) break;
    }
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, waitMs) < 0 && errno != EINTR) break;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
  }
  // A write is complete when its bytes have left the line, as the device protocol's time-outs
  // assume: the answer wait must not start while a slow line is still sending the request.
  // The driver's queue empties first; but a pseudo-terminal has no line at all and many USB
  // adapters report their queue empty while the bytes still sit in the adapter, so the write
  // also lasts at least the bytes' wire time at the port's speed (10 bits a byte).
  int queued = 0;
  while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) {
    if (total > 0 && NowMs() >= deadline) break;
    ::poll(nullptr, 0, 1);
  }
  if (baudRate_ > 0 && done > 0)
    std::this_thread::sleep_until(
        began + std::chrono::microseconds((uint64_t(done) * 10'000'000 + baudRate_ - 1) / baudRate_));
  return done;
}

size_t PosixSerialPort::Read(uint8_t* data, size_t count) {
  if (fd_ < 0 || count == 0) return 0;
  const PortTimeouts& t = timeouts_;
  const bool immediate =
      t.ReadInterval == kTimeoutMax && t.ReadTotalMultiplier == 0 && t.ReadTotalConstant == 0;
  const uint64_t total = uint64_t(t.ReadTotalMultiplier) * count + t.ReadTotalConstant;
  const bool intervalLimit = t.ReadInterval != 0 && !immediate;
  const int64_t start = NowMs();
  int64_t lastByte = start;
  size_t got = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, data + got, count - got);
    if (n > 0) {
      got += size_t(n);
      lastByte = NowMs();
      if (got == count) return got;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return got;
    if (immediate) return got;

    const int64_t now = NowMs();
    int64_t waitMs = -1;
    if (total > 0) {
      waitMs = int64_t(start + int64_t(std::min<uint64_t>(total, INT32_MAX))) - now;
      if (waitMs <= 0) return got;
    }
    if (intervalLimit && got > 0) {
      const int64_t left = lastByte + int64_t(t.ReadInterval) - now;
      if (left <= 0) return got;
      waitMs = waitMs < 0 ? left : std::min(waitMs, left);
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(waitMs));
    if (ready < 0 && errno != EINTR) return got;
    if (ready > 0 && !(p.revents & POLLIN)) return got;  // hung up or failed
  }
}

bool PosixSerialPort::QueryCts(bool& cts) {
  int status = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &status) != 0) return false;
  cts = (status & TIOCM_CTS) != 0;
  return true;
}

}  // namespace zv
