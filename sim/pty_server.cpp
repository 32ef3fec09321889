#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

namespace zv::sim {
namespace {

using SteadyTime = std::chrono::steady_clock::time_point;
using Micro = std::chrono::microseconds;

}  // namespace

PtyServer::~PtyServer() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool PtyServer::Open(std::string& error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error = std::string("pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    error = std::string("pseudo-terminal name: ") + std::strerror(errno);
    return false;
  }
  path_ = name;
  // Holding the terminal side open keeps the master readable while no client has it open, and
  // raw mode from the start keeps the line discipline from echoing or translating bytes.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  termios tio{};
  if (::tcgetattr(slave_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

void PtyServer::Serve(const std::atomic<bool>& stop, const std::function<void()>& idle) {
  const Micro byteTime = PaceBaud ? Micro(10'000'000 / PaceBaud) : Micro(0);
  std::deque<uint8_t> pending;
  SteadyTime nextByteAt = std::chrono::steady_clock::now();
  SteadyTime lastTraffic = nextByteAt;
  bool quietReported = true;
  uint8_t buffer[4096];

  while (!stop) {
    int waitMs = 20;
    if (!pending.empty() && PaceBaud) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          nextByteAt - std::chrono::steady_clock::now());
      waitMs = int(std::clamp<int64_t>(left.count(), 0, 20));
    } else if (!pending.empty()) {
      waitMs = 1;
    }
    pollfd p{master_, POLLIN, 0};
    ::poll(&p, 1, waitMs);

    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      if (PaceBaud) std::this_thread::sleep_for(byteTime * n);  // the request's time on the wire
      std::lock_guard<std::mutex> lock(lock_);
      device_.Receive(buffer, size_t(n));
      lastTraffic = std::chrono::steady_clock::now();
      quietReported = false;
    }
    {
      std::lock_guard<std::mutex> lock(lock_);
      while (device_.OutputPending()) {
        const size_t got = device_.TakeOutput(buffer, sizeof buffer);
        if (pending.empty() && PaceBaud)
          nextByteAt = std::max(nextByteAt, std::chrono::steady_clock::now());
        pending.insert(pending.end(), buffer, buffer + got);
      }
    }
    if (!pending.empty()) {
      size_t release = pending.size();
      if (PaceBaud) {
        const auto now = std::chrono::steady_clock::now();
        release = 0;
        while (release < pending.size() && nextByteAt <= now) {
          ++release;
          nextByteAt += byteTime;
        }
      }
      release = std::min(release, sizeof buffer);
      std::copy_n(pending.begin(), release, buffer);
      const ssize_t written = release ? ::write(master_, buffer, release) : 0;
      // Bytes the terminal cannot take now are offered again on the next pass.
      if (written > 0) pending.erase(pending.begin(), pending.begin() + written);
      if (written >= 0 && size_t(written) < release && PaceBaud) nextByteAt -= byteTime * (release - size_t(written));
      lastTraffic = std::chrono::steady_clock::now();
    }
    if (!quietReported && pending.empty() &&
        std::chrono::steady_clock::now() - lastTraffic > std::chrono::milliseconds(200)) {
      quietReported = true;
      if (idle) {
        std::lock_guard<std::mutex> lock(lock_);
        idle();
      }
    }
  }
}

}  // namespace zv::sim
