/*
 * Implements StderrFeedback. Messages are written as caption and text, with carriage returns
 * turned into newlines. A progress bar is redrawn in place only when the output is a terminal. Any
 * bar on screen is erased before a message and on destruction, so text never runs into it.
 */
#include "cli/stderr_feedback.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace zv::cli {

std::string TerminalText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Each "\r" followed by "\n" is dropped and a lone "\r" becomes "\n", so "a\r\nb\rc" gives
  // "a\nb\nc".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out += '\n';
    }
  }
  return out;
}

StderrFeedback::StderrFeedback(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

StderrFeedback::StderrFeedback() : StderrFeedback(std::cerr, ::isatty(STDERR_FILENO) == 1) {}

StderrFeedback::~StderrFeedback() { ClearProgressLine(); }

MessageAnswer StderrFeedback::Message(const std::string& text, const std::string& caption,
                                      MessageIcon, MessageButtons buttons) {
  ClearProgressLine();
  if (!caption.empty()) out_ << caption << ": ";
  out_ << TerminalText(text) << "\n";
  out_.flush();
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::YesNoCancel:
    case MessageButtons::OkCancel:
      return MessageAnswer::Cancel;
  }
  return MessageAnswer::Cancel;
}

void StderrFeedback::SetProgressMax(int max) { max_ = max; }

void StderrFeedback::SetProgress(int position) {
  if (!terminal_) return;
  if (position <= 0 || max_ <= 0) {
    ClearProgressLine();
    return;
  }
  // The product is taken in long long so that 100 * position cannot overflow int, and it is capped
  // at 100. Position 150 of 400 gives 37%, and a position past max still shows 100%.
  const int percent = int(std::min<long long>(100, 100LL * position / max_));
  // The bar is redrawn only when the whole percent changes.
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  constexpr int kWidth = 40;
  // 37% fills 37 * 40 / 100 = 14 of the 40 cells.
  const int filled = percent * kWidth / 100;
  out_ << "\r[" << std::string(size_t(filled), '#') << std::string(size_t(kWidth - filled), '.')
       << "] " << percent << "%";
  out_.flush();
}

void StderrFeedback::ClearProgressLine() {
  if (shownPercent_ < 0) return;
  shownPercent_ = -1;
  // "\r" returns to the start of the line, and the ANSI sequence ESC [ K erases to its end.
  out_ << "\r\033[K";
  out_.flush();
}

}  // namespace zv::cli
