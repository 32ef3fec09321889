/*
 * Implements Bindings. Each bind call registers a filler that shows the field under a
 * QSignalBlocker. It also connects a signal that only the user's action fires, which writes the
 * control's value back through the accessor and then runs `after`. FillAll replays the fillers in
 * the order the controls were bound. The Show helpers are the blocked setters that the fillers
 * use.
 */
#include "editor/bind.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "editor/qt_text.h"

namespace zv {
namespace {

template <class T>
void BindFlag(Bindings& b, QAbstractButton* box, Bindings::Field<T> field, int bit,
              std::function<void()> after) {
  // For uint8_t, bit 2 gives mask 0x04 and bit 7 gives 0x80.
  const T mask = T(T(1) << bit);
  b.Filler([box, field, mask] {
    const T* value = field();
    ShowChecked(box, value && (*value & mask));
  });
  QObject::connect(box, &QAbstractButton::clicked, box, [field, mask, after](bool checked) {
    T* value = field();
    if (!value) return;
    *value = checked ? T(*value | mask) : T(*value & ~mask);
    if (after) after();
  });
}

template <class T>
void BindIndex(Bindings& b, QComboBox* box, Bindings::Field<T> field, std::function<void()> after) {
  b.Filler([box, field] {
    const T* value = field();
    ShowIndex(box, value ? int(*value) : -1);
  });
  QObject::connect(box, &QComboBox::activated, box, [field, after](int index) {
    T* value = field();
    // A negative index, meaning no item, stores nothing and skips `after`.
    if (!value || index < 0) return;
    *value = T(index);
    if (after) after();
  });
}

}  // namespace

void ShowChecked(QAbstractButton* box, bool checked) {
  const QSignalBlocker block(box);
  box->setChecked(checked);
}

void ShowText(QLineEdit* edit, const QString& text) {
  const QSignalBlocker block(edit);
  edit->setText(text);
}

void ShowText(QComboBox* box, const QString& text) {
  const QSignalBlocker block(box);
  if (box->isEditable()) {
    // The combo's line edit emits its own signals apart from the combo, so it is blocked as well.
    const QSignalBlocker blockEdit(box->lineEdit());
    box->setEditText(text);
  } else {
    // findText gives -1 for a text with no item, which clears the selection.
    box->setCurrentIndex(box->findText(text));
  }
}

void ShowIndex(QComboBox* box, int index) {
  const QSignalBlocker block(box);
  // Out-of-range indices, negative ones included, become -1, so nothing is selected.
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void Bindings::Flag(QAbstractButton* box, Field<uint8_t> byte, int bit, std::function<void()> after) {
  BindFlag(*this, box, std::move(byte), bit, std::move(after));
}

void Bindings::Flag(QAbstractButton* box, Field<int32_t> word, int bit, std::function<void()> after) {
  BindFlag(*this, box, std::move(word), bit, std::move(after));
}

void Bindings::Index(QComboBox* box, Field<uint8_t> byte, std::function<void()> after) {
  BindIndex(*this, box, std::move(byte), std::move(after));
}

void Bindings::Index(QComboBox* box, Field<int32_t> word, std::function<void()> after) {
  BindIndex(*this, box, std::move(word), std::move(after));
}

void Bindings::Text(QLineEdit* edit, Field<std::string> text, std::function<void()> after) {
  RefuseOutsideCp1251(edit);
  Filler([edit, text] {
    const std::string* value = text();
    ShowText(edit, value ? FromCp1251(*value) : QString());
  });
  QObject::connect(edit, &QLineEdit::textEdited, edit, [text, after](const QString& typed) {
    std::string* value = text();
    const std::optional<std::string> bytes = ToCp1251(typed);
    // When ToCp1251 yields nothing, the field keeps its old bytes and `after` is not run.
    if (!value || !bytes) return;
    *value = *bytes;
    if (after) after();
  });
}

void Bindings::Filler(std::function<void()> fill) { fillers_.push_back(std::move(fill)); }

void Bindings::FillAll() const {
  for (const auto& fill : fillers_) fill();
}

}  // namespace zv
