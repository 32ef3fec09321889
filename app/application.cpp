#include "app/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>
#include <exception>

namespace zv {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // The application name is what the desktop shows for the program (task bar, window class).
  setApplicationName(QString::fromUtf8(kApplicationTitle));
  // Dates, sizes and file type names in Qt's own dialogs follow the default locale, whatever
  // the machine's language is: Russian like the rest of the program.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  // Qt's own texts (standard buttons, file dialogs) in the language of the program. Without
  // the distribution's translations they stay English; the program works all the same.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (qtTexts_.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                    folder))
    installTranslator(&qtTexts_);
  else
    std::fprintf(stderr, "%s: no Russian texts for Qt in %s\n", kApplicationTitle,
                 qPrintable(folder));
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
