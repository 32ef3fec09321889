#include "app/terminal_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "app/programming_page.h"
#include "link/com_port.h"
#include "link/com_transmit.h"
#include "model/text_1251.h"

namespace zv {

namespace {

// On the role the widget paints its background from: Window for the lamp, Button for the
// check box.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(widget->backgroundRole(), colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The lamp's "off" colour and the switch's normal colour come from the system palette.
QColor LampOff() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
const QColor kSwitchHeld(128, 128, 128);
const QColor kCtsOn(255, 0, 0);

}  // namespace

TerminalView::TerminalView(ProgrammingPage& page, ComPort& port, QAction* loaderItem)
    : page_(page), port_(port), loaderItem_(loaderItem) {
  SetBackground(page_.Panel7, LampOff());
  // The memo shows only what the port sends; typed keys go to the port (eventFilter).
  page_.Memo2->setReadOnly(true);
  page_.Memo2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Nothing is typed into the memo, so it needs no undo history (which would keep a copy of
  // every insert), and its oldest lines go once it holds kMemo2MaxLines.
  page_.Memo2->setUndoRedoEnabled(false);
  page_.Memo2->setMaximumBlockCount(kMemo2MaxLines);
  page_.Memo2->installEventFilter(this);
  connect(page_.CheckBox48, &QCheckBox::toggled, this, &TerminalView::CheckBox48Click);
}

TerminalView::~TerminalView() {
  page_.Memo2->removeEventFilter(this);
  StopTerminal();
}

void TerminalView::CheckBox48Click(bool checked) {
  if (checked) {
    if (port_.OpenPort() != 0) {
      // Its message has been shown; unticking runs the branch below.
      page_.CheckBox48->setChecked(false);
      return;
    }
    handOver_.Reopen();
    const bool started = port_.StartTerminal(
        [this](const uint8_t* bytes, size_t count) {
          const QByteArray copy(reinterpret_cast<const char*>(bytes), qsizetype(count));
          handOver_.Run([&] { ShowReceived(copy); });
        },
        [this](bool cts) { handOver_.Run([&] { ShowCts(cts); }); },
        // Before the thread is joined, wherever terminal mode ends.
        [this] { handOver_.Close(); });
    if (!started) {  // the port closed in between: nothing to show
      port_.ClosePort();
      page_.CheckBox48->setChecked(false);
      return;
    }
    if (loaderItem_) loaderItem_->setEnabled(false);
    SetBackground(page_.CheckBox48, kSwitchHeld);
    SetDeviceControlsEnabled(false);
    return;
  }
  if (port_.TerminalOpen()) {
    if (loaderItem_) loaderItem_->setEnabled(true);
    StopTerminal();
    SetBackground(page_.Panel7, LampOff());
    SetDeviceControlsEnabled(true);
  }
  if (port_.IsOpen()) port_.ClosePort();
  SetBackground(page_.CheckBox48, ButtonFace());
}

void TerminalView::StopTerminal() {
  // Returns once the thread has left its loop; a hand-over it waits on has been run.
  port_.StopTerminal();
}

void TerminalView::SetDeviceControlsEnabled(bool enabled) {
  page_.ComboBox22->setEnabled(enabled);
  page_.Button1->setEnabled(enabled);
  page_.Button3->setEnabled(enabled);
  page_.Button9->setEnabled(enabled);
}

void TerminalView::ShowReceived(const QByteArray& bytes) {
  const std::string text = TerminalDisplayText(
      reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  if (!text.empty()) {
    QTextCursor cursor = page_.Memo2->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdString(Cp1251ToUtf8(text)));
    page_.Memo2->setTextCursor(cursor);
    page_.Memo2->ensureCursorVisible();
  }
  emit Received(bytes);
}

void TerminalView::ShowCts(bool cts) {
  SetBackground(page_.Panel7, cts ? kCtsOn : LampOff());
  emit CtsChanged(cts);
}

void TerminalView::Memo2KeyPress(const QString& text) {
  if (!port_.TerminalOpen()) return;
  // The port carries Windows-1251 bytes, one per character.
  for (char byte : Utf8ToCp1251(text.toStdString()))
    if (!port_.TerminalKey(uint8_t(byte))) return;  // 1000 wait already: dropped
}

bool TerminalView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == page_.Memo2 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Copying out of the memo stays possible; every other typed character is the port's.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) return false;
    if (!key->text().isEmpty()) {
      Memo2KeyPress(key->text());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zv
