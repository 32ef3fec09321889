#pragma once
// Terminal mode of the programming page: "Открыть Com порт" (CheckBox48) holds the COM port
// open with the terminal thread, Memo2 shows what the port sends, Panel7 lights while CTS is
// on, and the keys typed into Memo2 go to the port. The window side of ComPort's terminal.
#include <QByteArray>
#include <QObject>

#include "app/window_hand_over.h"

class QAction;

namespace zv {

class ComPort;
class ProgrammingPage;

class TerminalView : public QObject {
  Q_OBJECT

 public:
  // `loaderItem` is the menu item "Загрузчик" (N6), unavailable while the terminal holds the
  // port.
  TerminalView(ProgrammingPage& page, ComPort& port, QAction* loaderItem);
  // Ends terminal mode: the thread stops before the port closes.
  ~TerminalView() override;

  // Typed text (Memo2KeyPress): while terminal mode is on each character joins the characters
  // waiting to be sent, as long as fewer than 1000 wait; otherwise it is dropped. Nothing is
  // ever put into the memo itself: it shows only what comes back.
  void Memo2KeyPress(const QString& text);

 signals:
  // On the window thread after the memo has shown them: the bytes exactly as received, and a
  // change of the CTS line. The modem capture writes them to its file.
  void Received(const QByteArray& bytes);
  void CtsChanged(bool cts);

 public slots:
  // Follows CheckBox48's toggled signal: by a click and when the window ticks or unticks it.
  void CheckBox48Click(bool checked);
  // Window thread: appends the received bytes to Memo2 (LF dropped, CR as a line break).
  void ShowReceived(const QByteArray& bytes);
  // Window thread: Panel7 red while CTS is on.
  void ShowCts(bool cts);

 private:
  void StopTerminal();

  ProgrammingPage& page_;
  ComPort& port_;
  QAction* loaderItem_;
  WindowHandOver handOver_;
};

}  // namespace zv
