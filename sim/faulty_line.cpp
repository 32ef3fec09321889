/*
 * Simulates a serial cable to an in-process SimDevice and injects faults into its traffic. Write
 * paces a request by its wire time and may disturb it through FaultFor and Disturb. It then hands
 * the request to the device and queues the device's answer in inbound_, where each byte carries
 * its arrival time. Read hands those bytes out under the port's time-out rules, sleeping on the
 * Clock until the read would end. inboundFreeUs_ keeps successive answers back to back, and
 * random_, reseeded by SetPlan, drives every drawn choice. Reads, writes and purges do nothing
 * until Open.
 */
#include "sim/faulty_line.h"

#include <algorithm>
#include <limits>

namespace zv::sim {
namespace {

// A read that no time-out bounds and nothing ends: as long as a hang needs to be seen as one.
constexpr uint64_t kEndlessUs = 600'000'000;

// Rounds up, so a sleep never ends before the bytes it covers: 1 µs gives 1 ms and 1001 µs gives 2
// ms.
uint32_t CeilMs(uint64_t us) { return uint32_t((us + 999) / 1000); }

}  // namespace

// The "?" is reached only for a value outside the five enumerators, such as one cast from an
// integer.
const char* LineFaultName(LineFault fault) {
  switch (fault) {
    case LineFault::DropByte: return "dropped-byte";
    case LineFault::CorruptByte: return "corrupted-byte";
    case LineFault::CutShort: return "cut-short";
    case LineFault::LostAnswer: return "lost-answer";
    case LineFault::SlowAnswer: return "slow-answer";
  }
  return "?";
}

// Sums every kind, including slow answers, which TakeDeviceOutput counts itself rather than
// through Disturb.
int LineCounts::DisturbedTotal() const {
  int total = 0;
  for (int n : Disturbed) total += n;
  return total;
}

// Resetting counts_ restarts request numbering, so the keys of Requests and Answers count from 1
// again under the new plan. Clearing inbound_ and inboundFreeUs_ empties the line. The open state,
// speed and time-outs stay as they were.
void FaultyLine::SetPlan(const LinePlan& plan) {
  plan_ = plan;
  counts_ = {};
  random_.seed(plan.Seed);
  inbound_.clear();
  inboundFreeUs_ = 0;
}

// The port name is ignored and opening never fails. Time-outs go back to a default PortTimeouts
// until SetTimeouts is called.
PortOpenResult FaultyLine::Open(const std::string&, const LineSettings& settings, std::string&) {
  open_ = true;
  baud_ = settings.BaudRate;
  timeouts_ = {};
  return PortOpenResult::Ok;
}

// An unopened line (baud 0) is timed at 115200. Division rounds up the sum but truncates the
// quotient: at 9600 baud, 10,009,599 / 9600 gives 1042 µs per byte.
uint64_t FaultyLine::ByteUs() const {
  const uint64_t baud = baud_ ? baud_ : 115200;
  return (10'000'000 + baud - 1) / baud;  // ten bits a byte
}

std::optional<LineFault> FaultyLine::FaultFor(bool answer) {
  const auto& given = answer ? plan_.Answers : plan_.Requests;
  if (auto found = given.find(counts_.Requests); found != given.end()) return found->second;
  if (plan_.Kinds.empty() || plan_.Rate <= 0) return std::nullopt;
  if (std::uniform_real_distribution<double>(0, 1)(random_) >= plan_.Rate) return std::nullopt;
  return PickFault(answer);
}

// Requests may only draw from the kinds that act on request bytes. When Kinds holds only answer
// kinds, a request is cut short instead.
LineFault FaultyLine::PickFault(bool answer) {
  std::vector<LineFault> kinds;
  for (LineFault f : plan_.Kinds)
    if (answer || (f != LineFault::LostAnswer && f != LineFault::SlowAnswer)) kinds.push_back(f);
  // A request cannot be slow or lost after acting: it is dropped short instead.
  if (kinds.empty()) return LineFault::CutShort;
  return kinds[std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(random_)];
}

// The fault is counted even when the frame is empty and thus simply lost. position(n) draws from 0
// to n−1. The XOR value is 1 to 255, so a corrupted byte always changes. A cut keeps 1 to size−1
// bytes: a five-byte frame keeps between one and four. A one-byte frame cannot be cut and is lost
// instead. A SlowAnswer given for a request leaves the frame whole.
bool FaultyLine::Disturb(std::vector<uint8_t>& frame, LineFault fault) {
  ++counts_.Disturbed[int(fault)];
  if (frame.empty()) return false;
  auto position = [&](size_t below) { return std::uniform_int_distribution<size_t>(0, below - 1)(random_); };
  switch (fault) {
    case LineFault::DropByte:
      frame.erase(frame.begin() + std::ptrdiff_t(position(frame.size())));
      break;
    case LineFault::CorruptByte:
      frame[position(frame.size())] ^= uint8_t(1 + position(255));
      break;
    case LineFault::CutShort:
      if (frame.size() < 2) return false;
      frame.resize(1 + position(frame.size() - 1));
      break;
    case LineFault::LostAnswer:
      return false;
    case LineFault::SlowAnswer:
      break;  // the caller delays it
  }
  return !frame.empty();
}

// TakeOutput may return fewer bytes than OutputPending reported, hence the resize. Each call that
// finds output counts as one answer. A lost or emptied answer returns before queuing, and since
// the bytes were already taken from the device they are gone for good.
void FaultyLine::TakeDeviceOutput(uint64_t departUs) {
  std::vector<uint8_t> answer(device_.OutputPending());
  if (answer.empty()) return;
  answer.resize(device_.TakeOutput(answer.data(), answer.size()));
  ++counts_.Answers;
  uint64_t delayUs = 0;
  if (const std::optional<LineFault> fault = FaultFor(true)) {
    if (*fault == LineFault::SlowAnswer) {
      ++counts_.Disturbed[int(*fault)];
      delayUs = 1000 * std::uniform_int_distribution<uint64_t>(plan_.SlowMinMs, plan_.SlowMaxMs)(random_);
    } else if (!Disturb(answer, *fault)) {
      return;
    }
  }
  // An answer starts after its departure plus any delay, or when the previous answer has finished,
  // whichever is later. Each byte lands one byte time after the one before it. At 115200 baud (87
  // µs) a three-byte answer departing at 1000 µs arrives at 1087, 1174 and 1261.
  uint64_t at = std::max(departUs + delayUs, inboundFreeUs_);
  for (uint8_t b : answer) {
    at += ByteUs();
    inbound_.push_back({at, b});
  }
  inboundFreeUs_ = at;
}

// New device output is queued first so that it counts as being on the wire. Bytes timed after now
// survive the purge and arrive later.
void FaultyLine::Purge() {
  if (!open_) return;
  TakeDeviceOutput(NowUs());
  const uint64_t now = NowUs();
  while (!inbound_.empty() && inbound_.front().AtUs <= now) inbound_.pop_front();
}

// Output the device produced earlier is queued before the request, so it keeps its earlier time.
// The write sleeps for the full count even when bytes were dropped. With DeadAfterRequests 3,
// requests 4 onward are counted, reported as written and counted Unheard, but the device never
// sees them. The answer departs one turn-around after the request's last byte.
size_t FaultyLine::Write(const uint8_t* data, size_t count) {
  if (!open_ || count == 0) return 0;
  TakeDeviceOutput(NowUs());
  ++counts_.Requests;
  std::vector<uint8_t> frame(data, data + count);
  bool arrives = true;
  if (const std::optional<LineFault> fault = FaultFor(false)) arrives = Disturb(frame, *fault);
  // The write lasts until its bytes have left, as the POSIX port's does.
  const uint64_t wireUs = count * ByteUs();
  clock_.SleepMs(CeilMs(wireUs));
  if (plan_.DeadAfterRequests >= 0 && counts_.Requests > plan_.DeadAfterRequests) {
    ++counts_.Unheard;
    return count;
  }
  if (arrives) device_.Receive(frame.data(), frame.size());
  TakeDeviceOutput(NowUs() + kTurnAroundUs);
  return count;
}

// With the interval at kTimeoutMax and both totals 0, the read returns at once with whatever has
// already arrived. Otherwise the total is multiplier × count + constant in milliseconds; a zero
// total waits kEndlessUs. The interval applies only after the first byte, and a byte that arrived
// before the read counts as arriving at its start. Example: constant 100, interval 20, bytes at +5
// ms and +10 ms and nothing after. The limit becomes min(+100, +30) = +30 ms, so the read sleeps
// to +30 ms and returns 2. When count is reached, the read ends at the last byte.
size_t FaultyLine::Read(uint8_t* data, size_t count) {
  if (!open_ || count == 0) return 0;
  TakeDeviceOutput(NowUs());
  const uint64_t start = NowUs();
  const PortTimeouts& t = timeouts_;
  const bool immediate =
      t.ReadInterval == kTimeoutMax && t.ReadTotalMultiplier == 0 && t.ReadTotalConstant == 0;
  size_t n = 0;
  uint64_t endUs = start;
  if (immediate) {
    while (n < count && n < inbound_.size() && inbound_[n].AtUs <= start) ++n;
  } else {
    const uint64_t total = uint64_t(t.ReadTotalMultiplier) * count + t.ReadTotalConstant;
    const uint64_t deadline = total ? start + total * 1000 : start + kEndlessUs;
    const bool interval = t.ReadInterval != 0 && t.ReadInterval != kTimeoutMax;
    const uint64_t intervalUs = uint64_t(t.ReadInterval) * 1000;
    endUs = deadline;
    uint64_t last = start;
    for (;;) {
      if (n == count) {
        endUs = last;
        break;
      }
      // The read ends at the next byte, the deadline or the interval after the last byte.
      uint64_t limit = deadline;
      if (interval && n > 0) limit = std::min(limit, last + intervalUs);
      if (n == inbound_.size() || std::max(inbound_[n].AtUs, start) > limit) {
        endUs = limit;
        break;
      }
      last = std::max(inbound_[n].AtUs, start);
      ++n;
    }
  }
  // The sleep is rounded up to whole milliseconds, and the bytes are taken only once the read's
  // end time has passed.
  if (endUs > NowUs()) clock_.SleepMs(CeilMs(endUs - NowUs()));
  for (size_t i = 0; i < n; ++i) {
    data[i] = inbound_.front().Byte;
    inbound_.pop_front();
  }
  return n;
}

// CTS comes straight from the device. The call fails only while the line is closed.
bool FaultyLine::QueryCts(bool& cts) {
  if (!open_) return false;
  cts = device_.Cts();
  return true;
}

}  // namespace zv::sim
