#include "app/application.h"

#include <cstdio>
#include <exception>

namespace zv {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // The application name is what the desktop shows for the program (task bar, window class).
  setApplicationName(QString::fromUtf8(kApplicationTitle));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("Непредвиденная ошибка");
  }
  return false;
}

void Application::ShowException(const std::string& text) {
  if (exceptionFeedback_)
    exceptionFeedback_->Message(text, kApplicationTitle, MessageIcon::Error);
  else
    std::fprintf(stderr, "%s: %s\n", kApplicationTitle, text.c_str());
}

}  // namespace zv
