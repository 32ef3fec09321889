/*
 * Splits each byte read from the port two ways: the boot answer assembler builds binary answers,
 * and a CR/LF splitter keeps the modem's text lines. Waits alternate polls with the idle callback
 * and 1 ms sleeps.
 */
#include "loader/loader_line.h"

namespace zv {
namespace {

constexpr size_t kReadChunk = 64;
constexpr size_t kMaxLine = 200;  // a longer line is cut: the modem's answers are short

}  // namespace

void LoaderLine::Send(const std::vector<uint8_t>& bytes) { port_.Write(bytes.data(), bytes.size()); }

void LoaderLine::SendText(const std::string& text) {
  port_.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void LoaderLine::Poll() {
  uint8_t chunk[kReadChunk];
  for (size_t got; (got = port_.Read(chunk, sizeof chunk)) > 0;) {
    assembler_.Feed(chunk, got, answers_);
    for (size_t i = 0; i < got; ++i) {
      const char c = char(chunk[i]);
      // Empty lines, such as the LF of a CR LF pair, are not kept, and characters past 200 are
      // dropped until the line ends.
      if (c == '\r' || c == '\n') {
        if (!partial_.empty()) lines_.push_back(partial_);
        partial_.clear();
      } else if (partial_.size() < kMaxLine) {
        partial_ += c;
      }
    }
  }
}

void LoaderLine::Idle() {
  Breathe();
  clock_.SleepMs(1);
}

void LoaderLine::Pause(uint32_t ms) {
  const uint64_t start = clock_.NowMs();
  while (clock_.NowMs() - start < ms) {
    Poll();
    Idle();
  }
}

bool LoaderLine::WaitAnswer(uint32_t timeoutMs,
                            const std::function<bool(const BootAnswer&)>& answers,
                            const std::atomic<bool>& stop) {
  const uint64_t start = clock_.NowMs();
  for (;;) {
    Poll();
    bool awaited = false;
    // Uses |= so every answer in the batch reaches the callback, even those after the awaited one.
    for (const BootAnswer& answer : answers_) awaited |= answers(answer);
    answers_.clear();
    if (awaited) return true;
    // Checked after the answers, so an answer that arrives just as the time runs out still counts.
    if (stop || assembler_.CarrierLost() || clock_.NowMs() - start >= timeoutMs) return false;
    Idle();
  }
}

void LoaderLine::Drain() {
  Poll();
  port_.Purge();
  answers_.clear();
  lines_.clear();
  partial_.clear();
}

}  // namespace zv
