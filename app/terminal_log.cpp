/*
 * Drives the terminal memo's popup menu and captures the terminal's traffic to a file through
 * CaptureFile. The constructor subscribes to the page's menu request and to TerminalView's
 * Received and CtsChanged signals, and each of those signals is forwarded to the capture. A
 * capture error raised from these signals is reported later through a queued call. Both save and
 * capture names pass through ChooseCaptureName, which starts in the capture folder and adds the
 * capture extension. LocaleTime stamps the marks when no time source is given.
 */
#include "app/terminal_log.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "app/app_paths.h"
#include "app/file_chooser.h"
#include "app/programming_page.h"
#include "app/terminal_view.h"
#include "editor/dialog_set.h"
#include "editor/editor_context.h"
#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "link/com_port.h"
#include "link/device_protocol.h"
#include "loader/capture_choice_dialog.h"
#include "model/file_menu.h"
#include "model/text_1251.h"

namespace zv {

namespace {

// The same filter text serves as both the description and the pattern, as in "X (X)".
QString CaptureNameFilter() {
  return QStringLiteral("%1 (%1)").arg(QString::fromLatin1(kCaptureFileFilter));
}

// The system's short date and long time of day. Qt's long time format may end with the time
// zone, which a time of day does not carry.
class LocaleTime : public CaptureTimeSource {
 public:
  CaptureStamp Now() override {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The regex drops whole-word runs of "t" and the whitespace before them. For example,
    // "HH:mm:ss t" becomes "HH:mm:ss", and "t HH:mm" leaves " HH:mm", which trimmed() then cleans.
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b"))).squeeze();
    // Date and time are converted from UTF-8 to code page 1251 before they reach the capture.
    return {Utf8ToCp1251(locale.toString(now.date(), QLocale::ShortFormat).toStdString()),
            Utf8ToCp1251(locale.toString(now.time(), timeFormat.trimmed()).toStdString())};
  }
};

}  // namespace

TerminalLog::TerminalLog(ProgrammingPage& page, TerminalView& terminal, EditorContext& context,
                         ChooserFn chooser, const QString& dataDir,
                         CaptureTimeSource* time)
    : page_(page),
      context_(context),
      chooser_(std::move(chooser)),
      captureFolder_(FromLocalPath(PrepareFolderBeside(LocalPath(dataDir),
                                                       kCaptureFolderName))),
      ownTime_(time ? nullptr : std::make_unique<LocaleTime>()),
      capture_(time ? *time : *ownTime_) {
  // The memo's popup is this menu.
  connect(&page_, &ProgrammingPage::TerminalMenuRequested, this, &TerminalLog::Memo2ContextPopup);
  // The capture is fed only after the view has shown the bytes or the CTS change.
  connect(&terminal, &TerminalView::Received, this, &TerminalLog::CaptureReceived);
  connect(&terminal, &TerminalView::CtsChanged, this, &TerminalLog::CaptureCts);
}

TerminalLog::~TerminalLog() = default;

void TerminalLog::Memo2ContextPopup(const QPoint& globalPos) {
  // Binds a member handler to a popup item, so that each entry calls back into this object.
  auto item = [this](const char* caption, void (TerminalLog::*handler)()) {
    return PopupItem{U(caption), [this, handler] { (this->*handler)(); }};
  };
  std::vector<PopupItem> items = {item("Очистить", &TerminalLog::ClearTerminal),
                                  {QStringLiteral("-"), {}},
                                  item("Сохранить как...", &TerminalLog::SaveTerminalAs)};
  // Only one of the two capture entries appears, chosen by whether a capture is running now.
  items.push_back(CaptureOn() ? item("Остановить запись", &TerminalLog::StopCapture)
                              : item("Включить запись", &TerminalLog::StartCapture));
  // The AT entry is offered only while the terminal holds the port.
  if (context_.Port->TerminalOpen())
    items.push_back(item("Режим AT комманд", &TerminalLog::AtCommandMode));
  ShowPopupMenu(context_.DestMenu, items, globalPos);
}

void TerminalLog::ClearTerminal() { page_.ClearTerminalText(); }

void TerminalLog::SaveTerminalAs() {
  const QString path = ChooseCaptureName();
  // Asked once the final name is known, so that "x" does not silently replace "x.cap".
  if (path.isEmpty() || !MayReplace(path, context_.Messages)) return;
  // The memo's lines; the break after the last one ends it and opens no further line.
  std::vector<std::string> lines;
  for (const QString& line : page_.TerminalLines()) lines.push_back(Utf8ToCp1251(line.toStdString()));
  // For example, the memo lines "a", "b", "" are saved as "a", "b".
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string error;
  if (!SaveTerminalText(LocalPath(path), lines, error)) context_.Messages.Error(error);
}

void TerminalLog::StartCapture() {
  const QString path = ChooseCaptureName();
  if (path.isEmpty()) return;
  CaptureMode mode = CaptureMode::Replace;
  // An existing file needs a replace-or-append answer; without the dialog in the context, the
  // capture is not started at all.
  if (QFileInfo::exists(path)) {
    T_FileDialog* dialog = context_.Dialogs ? context_.Dialogs->_FileDialog : nullptr;
    if (!dialog) return;
    switch (dialog->Ask(path + U("\nуже существует: "))) {
      case T_FileDialog::Replace: break;
      case T_FileDialog::Append: mode = CaptureMode::Append; break;
      // Any answer other than Replace or Append cancels the capture.
      default: return;
    }
  }
  if (!capture_.Start(LocalPath(path), mode)) context_.Messages.Error(capture_.Error());
}

QString TerminalLog::ChooseCaptureName() {
  const QString chosen = chooser_().SaveFileName(&page_, captureFolder_, CaptureNameFilter());
  if (chosen.isEmpty()) return {};
  // The extension is added only when the name has none, so "log" becomes "log" plus
  // kCaptureExtension, while "log.txt" stays as it is.
  return FromLocalPath(WithDefaultExtension(LocalPath(chosen), kCaptureExtension));
}

void TerminalLog::StopCapture() {
  if (!capture_.Stop()) context_.Messages.Error(capture_.Error());
}

void TerminalLog::AtCommandMode() {
  if (!context_.Port->TerminalOpen()) return;  // nothing goes out without the terminal's port
  // A false result means the typed characters are still queued, so the command is not sent.
  if (!SendAtCommandMode(*context_.Port))
    context_.Messages.Error(
        "Команда не отправлена: терминал ещё передаёт набранные символы.\r\n"
        "Повторите, когда они уйдут.");
}

void TerminalLog::CaptureReceived(const QByteArray& bytes) {
  // Errors raised here are deferred through ReportLater instead of opening a box at once.
  if (!capture_.Received(reinterpret_cast<const uint8_t*>(bytes.constData()),
                         size_t(bytes.size())))
    ReportLater(capture_.Error());
}

void TerminalLog::CaptureCts(bool cts) {
  if (!capture_.CtsChanged(cts)) ReportLater(capture_.Error());
}

void TerminalLog::ReportLater(const std::string& text) {
  // The text is captured by value, so a later change to capture_.Error() cannot alter the queued
  // message.
  QMetaObject::invokeMethod(
      this, [this, text] { context_.Messages.Error(text); }, Qt::QueuedConnection);
}

}  // namespace zv
