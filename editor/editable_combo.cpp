#include "editor/editable_combo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace zv {

EditableCombo* EditableCombo::Attach(QComboBox* box, int& typingFlag, Behaviour behaviour) {
  return new EditableCombo(box, typingFlag, std::move(behaviour));
}

EditableCombo::EditableCombo(QComboBox* box, int& typingFlag, Behaviour behaviour)
    : QObject(box), box_(box), typing_(typingFlag), behaviour_(std::move(behaviour)) {
  box_->setEditable(true);
  box_->setInsertPolicy(QComboBox::NoInsert);
  box_->setCompleter(nullptr);
  // Qt picks the item that equals the text when the edit loses the focus and reports it as
  // activated; here leaving only shows the stored value again, so that pick must not commit.
  QObject::disconnect(box_->lineEdit(), SIGNAL(editingFinished()), box_, nullptr);
  box_->installEventFilter(this);
  box_->lineEdit()->installEventFilter(this);
  connect(box_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    typing_ = 0;
    behaviour_.Commit(box_->itemText(index));
  });
}

bool EditableCombo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) return KeyPressed(static_cast<QKeyEvent*>(event));
  // Opening the item list moves the focus into it: that is no leaving.
  if (event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    typing_ = 0;
    behaviour_.Show();
  }
  return QObject::eventFilter(watched, event);
}

bool EditableCombo::KeyPressed(QKeyEvent* key) {
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (typing_) {
      typing_ = 0;
      behaviour_.Commit(box_->currentText());
    }
    return true;  // Qt's own Enter would pick or insert an item
  }
  const QString text = key->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  const bool editing = printable || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
  if (!editing) return false;  // arrows, Tab, F4, Escape keep their meaning
  if (printable && behaviour_.AcceptsKey && !behaviour_.AcceptsKey(text.at(0))) return true;
  if (!typing_) {
    typing_ = behaviour_.StartValue ? behaviour_.StartValue() : 1;
    if (behaviour_.ClearOnFirstKey) box_->lineEdit()->clear();
  }
  return false;
}

}  // namespace zv
