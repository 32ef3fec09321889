#include "app/terminal_view.h"

#include <QAction>

#include "app/programming_page.h"
#include "link/com_port.h"
#include "link/com_transmit.h"
#include "model/text_1251.h"

namespace zv {

TerminalView::TerminalView(ProgrammingPage& page, ComPort& port, QAction* loaderItem)
    : page_(page), port_(port), loaderItem_(loaderItem) {
  connect(&page_, &ProgrammingPage::TerminalSwitched, this, &TerminalView::CheckBox48Click);
  connect(&page_, &ProgrammingPage::TerminalKeyTyped, this, &TerminalView::Memo2KeyPress);
}

TerminalView::~TerminalView() { StopTerminal(); }

void TerminalView::CheckBox48Click(bool checked) {
  if (checked) {
    if (port_.OpenPort() != 0) {
      // Its message has been shown; unticking runs the branch below.
      page_.SwitchTerminal(false);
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
      page_.SwitchTerminal(false);
      return;
    }
    if (loaderItem_) loaderItem_->setEnabled(false);
    page_.ShowTerminalHeld(true);
    page_.EnableDeviceControls(false);
    return;
  }
  if (port_.TerminalOpen()) {
    if (loaderItem_) loaderItem_->setEnabled(true);
    StopTerminal();
    page_.ShowLineLamp(false);
    page_.EnableDeviceControls(true);
  }
  if (port_.IsOpen()) port_.ClosePort();
  page_.ShowTerminalHeld(false);
}

void TerminalView::StopTerminal() {
  // Returns once the thread has left its loop; a hand-over it waits on has been run.
  port_.StopTerminal();
}

void TerminalView::ShowReceived(const QByteArray& bytes) {
  const std::string text = TerminalDisplayText(
      reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  if (!text.empty()) page_.AppendTerminalText(QString::fromStdString(Cp1251ToUtf8(text)));
  emit Received(bytes);
}

void TerminalView::ShowCts(bool cts) {
  page_.ShowLineLamp(cts);
  emit CtsChanged(cts);
}

void TerminalView::Memo2KeyPress(const QString& text) {
  if (!port_.TerminalOpen()) return;
  // The port carries Windows-1251 bytes, one per character.
  for (char byte : Utf8ToCp1251(text.toStdString()))
    if (!port_.TerminalKey(uint8_t(byte))) return;  // 1000 wait already: dropped
}


}  // namespace zv
