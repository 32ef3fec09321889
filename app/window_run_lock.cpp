/*
 * Locks the main window during device runs, counting nested runs in depth_. Only the outermost
 * BeginDeviceRun records the menu actions' and pages' states, and only the matching last
 * EndDeviceRun restores them, the progress bar and a deferred close.
 */
#include "app/window_run_lock.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QWidget>

#include "app/qt_feedback.h"

namespace zv {

namespace {

// Recurses into submenus, recording each submenu's own action before its items. Separators are
// skipped, and QPointer lets deleted actions be passed over on restore.
void CollectActions(const QList<QAction*>& actions,
                    std::vector<std::pair<QPointer<QAction>, bool>>& out) {
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    out.emplace_back(action, action->isEnabled());
    if (QMenu* menu = action->menu()) CollectActions(menu->actions(), out);
  }
}

}  // namespace

WindowRunLock::WindowRunLock(QWidget& window, QWidget& pages, QMenuBar& menu, QtFeedback& feedback)
    : window_(window), pages_(pages), menu_(menu), feedback_(feedback) {}

void WindowRunLock::BeginDeviceRun(bool lockPages, QProgressBar* progress) {
  if (progress) {
    // The window's own bar is saved only on the first rerouting, so a nested run cannot record
    // another run's bar as the one to restore.
    if (!progressRouted_) windowBar_ = feedback_.ProgressBar();
    progressRouted_ = true;
    feedback_.SetProgressBar(progress);
  }
  if (depth_++ == 0) {
    pagesWereEnabled_ = pages_.isEnabled();
    pagesLocked_ = false;
    actions_.clear();
    CollectActions(menu_.actions(), actions_);
    for (auto& [action, enabled] : actions_) action->setEnabled(false);
  }
  // Any nested run may lock the pages, but the state restored is the one seen by the outermost
  // run.
  if (lockPages && !pagesLocked_) {
    pagesLocked_ = true;
    pages_.setEnabled(false);
  }
}

void WindowRunLock::EndDeviceRun() {
  // An End without a matching Begin is ignored, and inner Ends only lower the count.
  if (depth_ == 0 || --depth_ > 0) return;
  for (auto& [action, enabled] : actions_)
    if (action) action->setEnabled(enabled);
  actions_.clear();
  if (pagesLocked_) pages_.setEnabled(pagesWereEnabled_);
  pagesLocked_ = false;
  if (progressRouted_) feedback_.SetProgressBar(windowBar_);
  progressRouted_ = false;
  if (closePending_) {
    closePending_ = false;
    // After the handler that ran the operation has returned.
    QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
  }
}

bool WindowRunLock::DeferClose() {
  // With no run under way the close goes ahead at once.
  if (!DeviceRunning()) return false;
  closePending_ = true;
  return true;
}

}  // namespace zv
