/*
 * Builds the behaviour of phone number edits on top of a QLineEdit. LimitTyping installs a CP1251
 * validator that refuses texts growing past a length limit or holding refused characters.
 * NumberEdit adds an optional key filter, stores the text into its field on each user edit, and
 * when the user leaves a changed edit stores it once more and runs the Left hook. LeavingFilter
 * and NumberEdit are children of the edit, so Qt deletes them with it.
 */
#include "editor/number_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "editor/bind.h"
#include "editor/qt_text.h"
#include "model/general_rules.h"

namespace zv {

namespace {

class LeavingFilter : public QObject {
 public:
  LeavingFilter(QLineEdit* edit, std::function<void()> left) : QObject(edit), left_(std::move(left)) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Losing focus to another window or a popup is no leaving, so opening a menu over the edit
      // does not run `left`.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) left_();
    }
    // The event always passes on; the filter only watches.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> left_;
};

}  // namespace

void OnLeaving(QLineEdit* edit, std::function<void()> left) { new LeavingFilter(edit, std::move(left)); }

void LimitTyping(QLineEdit* edit, int limit, std::function<bool(char)> chars) {
  RefuseOutsideCp1251(edit, [edit, limit, chars](const QString& input) {
    // The validator sees the proposed text while the edit still holds the current one.
    if (input.size() > limit && input.size() >= edit->text().size()) return false;
    if (!chars) return true;
    const std::optional<std::string> bytes = ToCp1251(input);
    // `chars` is applied to each CP1251 byte of the proposed text.
    return bytes && std::all_of(bytes->begin(), bytes->end(), chars);
  });
}

NumberEdit* NumberEdit::Attach(QLineEdit* edit, Hooks hooks, bool filterKeys) {
  return new NumberEdit(edit, std::move(hooks), filterKeys);
}

NumberEdit::NumberEdit(QLineEdit* edit, Hooks hooks, bool filterKeys)
    : QObject(edit), edit_(edit), hooks_(std::move(hooks)) {
  LimitTyping(edit_, kNumberEditLimit, IsNumberChar);
  // With `filterKeys` false the page installs its own key rule.
  if (filterKeys) edit_->installEventFilter(this);
  // textEdited fires only on user edits, not on setText, so Show never stores.
  connect(edit_, &QLineEdit::textEdited, this, &NumberEdit::Store);
  OnLeaving(edit_, [this] { Left(); });
}

void NumberEdit::Show() {
  const std::string* value = hooks_.Field();
  ShowText(edit_, value ? FromCp1251(*value) : QString());
  // Cleared so that a shown text does not count as the user's change when the edit is left.
  edit_->setModified(false);
}

void NumberEdit::Store(const QString& text) {
  std::string* value = hooks_.Field();
  if (!value) return;
  const std::optional<std::string> bytes = ToCp1251(text);
  // A longer text of number characters only, such as a stored long number being shortened, is kept
  // as it stands.
  const bool shortening = bytes && bytes->size() > size_t(kNumberEditLimit) &&
                          std::all_of(bytes->begin(), bytes->end(), IsNumberChar);
  if (bytes && (IsValidNumberText(*bytes) || shortening)) {
    *value = *bytes;
  } else {
    value->clear();
    if (!text.isEmpty()) ShowText(edit_, QString());
  }
  if (hooks_.Changed) hooks_.Changed();
}

bool NumberEdit::AcceptsKey(const QLineEdit* edit, const QKeyEvent* key) {
  const QString text = key->text();
  if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
    return true;  // editing and shortcut keys
  const std::optional<std::string> bytes = ToCp1251(text);
  if (!bytes || bytes->size() != 1 || !IsNumberKey(bytes->front())) return false;
  // Selected text will be replaced, so it does not count: 10 characters with 3 selected count as
  // 7.
  return edit->text().size() - edit->selectedText().size() < kNumberEditLimit;
}

bool NumberEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !AcceptsKey(edit_, static_cast<QKeyEvent*>(event)))
    return true;
  return QObject::eventFilter(watched, event);
}

// Leaving checks the text once more and, when the user changed it, runs the Left hook.
void NumberEdit::Left() {
  if (!edit_->isModified()) return;
  edit_->setModified(false);
  Store(edit_->text());
  if (hooks_.Left) hooks_.Left();
}

}  // namespace zv
