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
  using std::chrono::steady_clock;
  const Micro byteTime = PaceBaud ? Micro(10'000'000 / PaceBaud) : Micro(0);
  std::deque<uint8_t> pending;
  SteadyTime nextOutAt = steady_clock::now();
  SteadyTime lastTraffic = nextOutAt;
  bool quietReported = true;
  uint8_t buffer[4096];

  while (!stop) {
    SteadyTime now = steady_clock::now();
    if (pending.empty()) nextOutAt = std::max(nextOutAt, now);
    int waitMs = 20;
    if (!pending.empty())
      waitMs = PaceBaud ? int(std::clamp<int64_t>(
                              std::chrono::duration_cast<std::chrono::milliseconds>(nextOutAt - now).count(), 0, 20))
                        : 0;
    pollfd p{master_, POLLIN, 0};
    ::poll(&p, 1, waitMs);

    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      // The request reaches the device only after its bytes' time on the wire.
      if (PaceBaud) std::this_thread::sleep_for(byteTime * n);
      std::lock_guard<std::mutex> lock(lock_);
      device_.Receive(buffer, size_t(n));
      lastTraffic = steady_clock::now();
      quietReported = false;
    }
    {
      std::lock_guard<std::mutex> lock(lock_);
      while (device_.OutputPending()) {
        if (pending.empty()) nextOutAt = std::max(nextOutAt, steady_clock::now());
        const size_t got = device_.TakeOutput(buffer, sizeof buffer);
        pending.insert(pending.end(), buffer, buffer + got);
      }
    }
    if (!pending.empty()) {
      // Answers leave one byte per byte time.
      size_t release = std::min(pending.size(), sizeof buffer);
      if (PaceBaud) {
        now = steady_clock::now();
        release = 0;
        for (SteadyTime at = nextOutAt; release < pending.size() && release < sizeof buffer && at <= now;
             at += byteTime)
          ++release;
      }
      std::copy_n(pending.begin(), release, buffer);
      // Bytes the terminal cannot take now are offered again on the next pass.
      const ssize_t written = release ? ::write(master_, buffer, release) : 0;
      if (written > 0) {
        pending.erase(pending.begin(), pending.begin() + written);
        nextOutAt += byteTime * written;
      }
      lastTraffic = steady_clock::now();
    }
    if (!quietReported && pending.empty() &&
        steady_clock::now() - lastTraffic > std::chrono::milliseconds(200)) {
      quietReported = true;
      if (idle) {
        std::lock_guard<std::mutex> lock(lock_);
        idle();
      }
    }
  }
}

}  // namespace zv::sim
