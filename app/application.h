#pragma once
// The application object: its title, Qt's own texts and formats in Russian, and the exception box that lets the event loop go on
// after a handler has failed.
#include <QApplication>
#include <QTranslator>

#include "model/feedback.h"

namespace zv {

inline const char* const kApplicationTitle = "ZuzAvizar";

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // Where escaped exceptions are shown; without one they go to stderr.
  void SetExceptionFeedback(Feedback* feedback) { exceptionFeedback_ = feedback; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ShowException(const std::string& text);

  QTranslator qtTexts_;
  Feedback* exceptionFeedback_ = nullptr;
};

}  // namespace zv
