/*
 * Installs one application-wide event filter that shows each widget's hint itself, for the
 * duration last passed to SetHintHidePause.
 */
#include "app/hint_pause.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace zv {

namespace {

class HintPauseFilter : public QObject {
 public:
  explicit HintPauseFilter(QObject* parent) : QObject(parent) {}
  int Pause = 0;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A control that sets its own duration keeps it.
    if (!widget || widget->toolTip().isEmpty() || widget->toolTipDuration() > 0) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), Pause);
    // Handling the event here keeps Qt from showing the same hint again with its own duration.
    return true;
  }
};

}  // namespace

void SetHintHidePause(int milliseconds) {
  // QPointer turns null if the filter is deleted with qApp, so a later call installs a new filter.
  static QPointer<HintPauseFilter> filter;
  if (!filter) {
    filter = new HintPauseFilter(qApp);
    qApp->installEventFilter(filter);
  }
  filter->Pause = milliseconds;
}

}  // namespace zv
