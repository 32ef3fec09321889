#pragma once
// Keeps every message the core shows instead of asking anyone; answers from a queue.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "model/feedback.h"

namespace zv::test {

struct RecordedMessage {
  std::string Text, Caption;
  MessageIcon Icon;
  MessageButtons Buttons;
};

class RecordingFeedback : public Feedback {
 public:
  std::vector<RecordedMessage> Messages;
  // Given to questions in order; when empty, the box's first button (Yes, or Ok).
  std::deque<MessageAnswer> Answers;
  int ProgressMax = 0, Progress = 0, KeepAliveCalls = 0;
  std::function<void(int)> DuringProgress;  // sees every position the bar is set to

  MessageAnswer Message(const std::string& text, const std::string& caption, MessageIcon icon,
                        MessageButtons buttons) override {
    Messages.push_back({text, caption, icon, buttons});
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (Answers.empty())
      return buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : MessageAnswer::Yes;
    auto a = Answers.front();
    Answers.pop_front();
    return a;
  }
  void SetProgressMax(int max) override { ProgressMax = max; }
  void SetProgress(int position) override {
    Progress = position;
    if (DuringProgress) DuringProgress(position);
  }
  void KeepAlive() override { ++KeepAliveCalls; }

  std::string LastText() const { return Messages.empty() ? std::string() : Messages.back().Text; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : Messages) texts.push_back(m.Text);
    return texts;
  }
};

}  // namespace zv::test
