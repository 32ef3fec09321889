#include "app/application.h"
#include "app/main_window.h"
#include "app/qt_feedback.h"
#include "app/start_up.h"

int main(int argc, char** argv) {
  zv::Application app(argc, argv);
  zv::QtFeedback feedback;
  app.SetExceptionFeedback(&feedback);
  auto windows = zv::StartUp(zv::PathsBesideExecutable(), feedback);
  if (!windows) return 0;  // the defaults file is damaged; its message has been shown
  windows->Form1->show();
  const int code = app.exec();
  windows.reset();
  app.SetExceptionFeedback(nullptr);  // the feedback ends before the application does
  return code;
}
