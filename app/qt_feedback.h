#pragma once
// The window program's voice: message boxes, the progress bar of the programming page and
// event processing during long waits. Tests set a sink that records messages instead of
// blocking on a modal box.
#include <QPointer>
#include <QProgressBar>

#include "model/feedback.h"

class QString;

namespace zv {

class QtFeedback : public Feedback {
 public:
  MessageAnswer Message(const std::string& text, const std::string& caption, MessageIcon icon,
                        MessageButtons buttons = MessageButtons::Ok) override;
  void SetProgressMax(int max) override;
  void SetProgress(int position) override;
  void KeepAlive() override;

  // While a sink is set, messages, progress and keep-alive calls go to it; the progress bar
  // still follows.
  void SetSink(Feedback* sink) { sink_ = sink; }
  // The bar belongs to the window, which may go before the feedback does.
  void SetProgressBar(QProgressBar* bar) { progressBar_ = bar; }
  QProgressBar* ProgressBar() const { return progressBar_; }

 private:
  Feedback* sink_ = nullptr;
  QPointer<QProgressBar> progressBar_;
};

// Message texts use "\r\n" and "\r" as line breaks; Qt wants "\n".
QString DisplayText(const std::string& text);

}  // namespace zv
