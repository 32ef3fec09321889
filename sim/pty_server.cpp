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

#include "sim/wire_lane.h"

namespace zv::sim {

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
  using Clock = std::chrono::steady_clock;
  // Bytes are handed on in batches of about a millisecond, but the last byte of a request or an
  // answer exactly when it arrives: what a reader waits for is on time, and the thread sleeps
  // between batches instead of waking for every byte.
  constexpr auto kBatch = std::chrono::milliseconds(1);
  constexpr auto kStopCheck = std::chrono::milliseconds(20);
  WireLane toDevice(PaceBaud), fromDevice(PaceBaud);
  const auto turnaround = std::chrono::nanoseconds(
      PaceBaud ? uint64_t(TurnaroundChars) * 10'000'000'000ULL / PaceBaud : 0);
  std::deque<uint8_t> inbound, outbound;  // on the wire, in each direction
  Clock::time_point lastTraffic = Clock::now();
  bool quietReported = true;
  size_t arrivedOut = 0;  // answer bytes that have arrived and wait for the terminal
  uint8_t buffer[4096];

  auto wakeFor = [&](const WireLane& lane, Clock::time_point& wake) {
    if (lane.Pending()) wake = std::min(wake, std::min(lane.NextArrival() + kBatch, lane.LastArrival()));
  };

  while (!stop) {
    Clock::time_point now = Clock::now();
    Clock::time_point wake = now + kStopCheck;
    wakeFor(toDevice, wake);
    wakeFor(fromDevice, wake);
    // Bytes that have arrived but that the terminal could not take yet: offered again soon.
    if (arrivedOut > 0) wake = std::min(wake, now + kBatch);
    const auto waitNs = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
    timespec timeout{};
    if (waitNs.count() > 0) {
      timeout.tv_sec = time_t(waitNs.count() / 1'000'000'000);
      timeout.tv_nsec = long(waitNs.count() % 1'000'000'000);
    }
    pollfd p{master_, POLLIN, 0};
    ::ppoll(&p, 1, &timeout, nullptr);

    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    now = Clock::now();
    if (n > 0) {
      inbound.insert(inbound.end(), buffer, buffer + n);
      toDevice.Queue(size_t(n), now);
      lastTraffic = now;
      quietReported = false;
    }
    // The device takes each request byte once it has arrived; its answer enters the line then.
    if (const size_t arrived = toDevice.TakeArrived(now); arrived > 0) {
      std::copy_n(inbound.begin(), arrived, buffer);
      inbound.erase(inbound.begin(), inbound.begin() + std::ptrdiff_t(arrived));
      std::lock_guard<std::mutex> lock(lock_);
      device_.Receive(buffer, arrived);
    }
    {
      std::lock_guard<std::mutex> lock(lock_);
      while (device_.OutputPending()) {
        const size_t got = device_.TakeOutput(buffer, sizeof buffer);
        outbound.insert(outbound.end(), buffer, buffer + got);
        fromDevice.Queue(got, fromDevice.Pending() ? now : now + turnaround);
      }
    }
    arrivedOut += fromDevice.TakeArrived(now);
    if (arrivedOut > 0) {
      const size_t offer = std::min(arrivedOut, sizeof buffer);
      std::copy_n(outbound.begin(), offer, buffer);
      const ssize_t written = ::write(master_, buffer, offer);
      if (written > 0) {
        outbound.erase(outbound.begin(), outbound.begin() + written);
        arrivedOut -= size_t(written);
      }
      lastTraffic = now;
    }
    if (!quietReported && outbound.empty() && inbound.empty() &&
        Clock::now() - lastTraffic > std::chrono::milliseconds(200)) {
      quietReported = true;
      if (idle) {
        std::lock_guard<std::mutex> lock(lock_);
        idle();
      }
    }
  }
}

}  // namespace zv::sim
