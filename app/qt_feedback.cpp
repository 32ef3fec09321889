/*
 * Implements the program's Feedback for the window. Message shows a modal QMessageBox built from
 * the icon and button enums and turns the pressed button back into a MessageAnswer. Progress calls
 * move the page's bar, and keep-alive calls process pending events. A set sink takes every message
 * instead of a box and also receives the progress and keep-alive calls.
 */
#include "app/qt_feedback.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>

namespace zv {

QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  // "\r\n" is replaced before a lone "\r"; otherwise it would become two breaks. For example,
  // "a\r\nb\rc" gives "a\nb\nc".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

MessageAnswer Answer(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    default:
      break;
  }
  // The box was closed without a button: the safe answer of its kind.
  switch (buttons) {
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::YesNoCancel:
    case MessageButtons::OkCancel:
      return MessageAnswer::Cancel;
    case MessageButtons::Ok:
      break;
  }
  return MessageAnswer::Ok;
}

QString BoxCaption(const std::string& caption) {
  // The platform puts the application's name on a window without a title; a space keeps the
  // title bar of a success message empty.
  return caption.empty() ? QStringLiteral(" ") : QString::fromStdString(caption);
}

}  // namespace

MessageAnswer QtFeedback::Message(const std::string& text, const std::string& caption,
                                  MessageIcon icon, MessageButtons buttons) {
  // With a sink set, no box is shown at all.
  if (sink_) return sink_->Message(text, caption, icon, buttons);
  // Parented to the active window, if any, so the box appears over it.
  QMessageBox box(BoxIcon(icon), BoxCaption(caption), DisplayText(text), BoxButtons(buttons),
                  QApplication::activeWindow());
  // Yes/No has no Cancel, so Escape is set to answer No.
  if (buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  return Answer(box.exec(), buttons);
}

void QtFeedback::SetProgressMax(int max) {
  // The QPointer is null once the window has deleted its bar, so the call skips it.
  if (progressBar_) progressBar_->setMaximum(max);
  if (sink_) sink_->SetProgressMax(max);
}

void QtFeedback::SetProgress(int position) {
  if (progressBar_) progressBar_->setValue(position);
  if (sink_) sink_->SetProgress(position);
}

void QtFeedback::KeepAlive() {
  // Lets the window repaint and take input while a long wait runs on this thread.
  QCoreApplication::processEvents();
  if (sink_) sink_->KeepAlive();
}

}  // namespace zv
