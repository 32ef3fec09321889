#pragma once
// The terminal memo's popup menu (Memo2ContextPopup, filled into the shared DestMenu): clearing
// the memo, saving its text, capturing the terminal's traffic to a ".cap" file, and switching
// the device to its GSM modem. The window side of CaptureFile.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "loader/capture_file.h"

class QPoint;

namespace zv {

struct EditorContext;
class FileChooser;
class ProgrammingPage;
class TerminalView;

class TerminalLog : public QObject {
  Q_OBJECT

 public:
  using ChooserFn = std::function<FileChooser&()>;

  // The replace / add choice is the context's T_FileDialog. `dataDir`: the program's data
  // folder (the executable's, or the user's for an installed program), where "Capture" is made. `time` gives the marks' date and time (nullptr:
  // the system's clock in the user's formats).
  TerminalLog(ProgrammingPage& page, TerminalView& terminal, EditorContext& context,
              ChooserFn chooser, const QString& dataDir,
              CaptureTimeSource* time = nullptr);
  ~TerminalLog() override;  // a capture under way gets its end mark

  // Where both file dialogs start: "Capture" in the data folder, or the data folder when it
  // cannot be made.
  QString CaptureFolder() const { return captureFolder_; }
  bool CaptureOn() const { return capture_.On(); }

  // Empties DestMenu and fills it with this memo's items, then shows it at `pos` (Memo2's
  // coordinates).
  void Memo2ContextPopup(const QPoint& globalPos);

  void ClearTerminal();    // "Очистить"
  void SaveTerminalAs();   // "Сохранить как..."
  void StartCapture();     // "Включить запись"
  // "Остановить запись"; also when the main window closes, before the port does.
  void StopCapture();
  void AtCommandMode();    // "Режим AT комманд"

 private:
  void CaptureReceived(const QByteArray& bytes);
  void CaptureCts(bool cts);
  // From inside a hand-over of the terminal thread no modal box may open: the message waits
  // until the hand-over is over.
  void ReportLater(const std::string& text);
  // The chosen file name with ".cap" added where it has no extension; empty when cancelled.
  QString ChooseCaptureName();

  ProgrammingPage& page_;
  EditorContext& context_;
  ChooserFn chooser_;
  QString captureFolder_;
  std::unique_ptr<CaptureTimeSource> ownTime_;
  CaptureFile capture_;
};

}  // namespace zv
