#pragma once
// The editable-combo pattern: a list of typical values plus free typing, sharing one typing
// flag (the context's ComboEditing) across all such boxes of the window.
//  - the first key of an edit empties the text and sets the flag (to `startValue()`);
//  - Enter while typing commits the typed text and clears the flag;
//  - choosing an item from the list commits that item's text;
//  - leaving the box clears the flag and shows the stored value again.
// Qt's inline completion and item insertion are off, so "1" + Enter commits 1 and never a
// longer item such as "120", and typed texts never become items.
#include <QObject>
#include <functional>

class QComboBox;
class QKeyEvent;

namespace zv {

class EditableCombo : public QObject {
 public:
  struct Behaviour {
    // Commits a text (typed or chosen): parse it, store it when valid.
    std::function<void(const QString& text)> Commit;
    // Shows the stored value in its display form.
    std::function<void()> Show;
    // Keys whose text this refuses are swallowed (nullptr: every key passes).
    std::function<bool(QChar)> AcceptsKey;
    // Whether the first key empties the text (most boxes) or keeps it.
    bool ClearOnFirstKey = true;
    // The value the typing flag takes on the first key (1 unless a box keeps more there).
    std::function<int()> StartValue;
  };

  // Makes `box` editable with this behaviour; the helper lives as the box's child.
  static EditableCombo* Attach(QComboBox* box, int& typingFlag, Behaviour behaviour);

  // Digits and backspace only, the filter of the numeric boxes.
  static bool DigitKey(QChar key) { return key.isDigit(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EditableCombo(QComboBox* box, int& typingFlag, Behaviour behaviour);
  bool KeyPressed(QKeyEvent* key);

  QComboBox* box_;
  int& typing_;
  Behaviour behaviour_;
};

}  // namespace zv
