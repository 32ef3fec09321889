#pragma once
// Acting on the shown main window as its user does: typing, also characters outside Latin-1
// (QTest's own typing takes only those), moving the focus on as leaving a control does, and
// finding the controls by their names.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <memory>

#include "support/gui_session.h"

namespace zv::test {

// A control that must exist: the test cannot go on without it.
template <class W>
W* Find(const QObject* root, const char* name) {
  W* w = root->findChild<W*>(QString::fromLatin1(name));
  if (!w) qFatal("no %s", name);
  return w;
}

inline void Type(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
  }
}

inline void PressKey(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Gives `widget` the focus as the Tab key would; the control that had it is left.
inline void FocusOn(QWidget* widget) {
  widget->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// The program started with its main window shown, active and on one page.
class UserSession {
 public:
  bool Start(const char* page) {
    if (!session_.Start()) return false;
    Form = &session_.Form();
    Form->show();
    if (!QTest::qWaitForWindowActive(Form)) return false;
    ShowPage(page);
    return true;
  }
  void ShowPage(const char* name) {
    Find<QTabWidget>(Form, "PageControl1")->setCurrentWidget(Find<QWidget>(Form, name));
  }
  QString File(const char* name) const { return session_.Folder.File(QString::fromLatin1(name)); }

  template <class W>
  static W* Find(const QObject* root, const char* name) {
    return test::Find<W>(root, name);
  }

  TForm1* Form = nullptr;

 private:
  GuiSession session_;
};

}  // namespace zv::test
