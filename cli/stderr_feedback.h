#pragma once
// The core's messages on stderr: "caption: text" in the product's own words (UTF-8), and a
// progress line that only a terminal gets. Nobody can answer a question here: a question is
// printed and answered No (Cancel where it offers Cancel), which leaves things as they are.
#include <ostream>

#include "model/feedback.h"

namespace zv::cli {

class StderrFeedback : public Feedback {
 public:
  // `terminal`: whether `out` is a terminal (progress is drawn only there).
  StderrFeedback(std::ostream& out, bool terminal);
  StderrFeedback();  // std::cerr, a terminal when file descriptor 2 is one
  ~StderrFeedback() override;
  StderrFeedback(const StderrFeedback&) = delete;
  StderrFeedback& operator=(const StderrFeedback&) = delete;

  MessageAnswer Message(const std::string& text, const std::string& caption, MessageIcon icon,
                        MessageButtons buttons = MessageButtons::Ok) override;
  void SetProgressMax(int max) override;
  void SetProgress(int position) override;

 private:
  void ClearProgressLine();

  std::ostream& out_;
  bool terminal_;
  int max_ = 0;
  int shownPercent_ = -1;  // -1 while no progress line is on the screen
};

// A message text for a terminal: the product's "\r\n" and lone "\r" become "\n".
std::string TerminalText(const std::string& text);

}  // namespace zv::cli
