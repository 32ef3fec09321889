#pragma once
// The phone number edits shared by the general page (Edit1..Edit3: own, SMS-centre and
// outgoing balance numbers) and the remote-control page (work phones Edit12..Edit19, Edit27).
//
// Use: keep the returned helper and call Show() from the page's fill;
//   numbers_[0] = NumberEdit::Attach(Edit1, {[this] { return &Config().OwnNumber; },
//                                            [this] { NumbersChanged(); }, [this] { Left(); }});
// A page with a key rule of its own (the work phones' "?" gives "???") passes
// `filterKeys = false`, installs its rule, accepts the keys AcceptsKey() accepts and stores
// what it puts into the edit itself with Store().
//
// Typing: digits, "+", "*", "#" (IsNumberKey); at most kNumberEditLimit characters. Pasting
// takes every character of a stored number ("?", "p", "t", "п", "г" as well). A longer number
// from a file or a device is shown whole and kept until the user edits it.
// Every edit stores at once: a valid text into the field; an empty one empties it.
#include <QObject>
#include <functional>
#include <string>

class QLineEdit;
class QKeyEvent;

namespace zv {

class NumberEdit : public QObject {
 public:
  struct Hooks {
    std::function<std::string*()> Field;  // the number the edit stores into
    std::function<void()> Changed;        // after each store (optional)
    std::function<void()> Left;           // after leaving an edit the user changed (optional)
  };

  static NumberEdit* Attach(QLineEdit* edit, Hooks hooks, bool filterKeys = true);

  // Fills the edit from the field; stores nothing.
  void Show();
  // Stores a text as a user's edit does (the handler of every change): a valid number is
  // stored, a text that only shortens a longer stored number is stored as shown, anything else
  // empties the field and the edit. Then the Changed hook.
  void Store(const QString& text);

  // Whether a key press may reach the edit: editing keys always, characters when they are
  // number keys and the text has room for one more.
  static bool AcceptsKey(const QLineEdit* edit, const QKeyEvent* key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NumberEdit(QLineEdit* edit, Hooks hooks, bool filterKeys);
  void Left();

  QLineEdit* edit_;
  Hooks hooks_;
};

// Runs `left` when the edit loses the focus to another control of its window (another window
// or a popup taking the focus is no leaving).
void OnLeaving(QLineEdit* edit, std::function<void()> left);

// An edit that refuses typing and pasting past `limit` characters, while a longer text put in
// by the program stays whole and may be shortened; `chars` (when given) refuses characters.
void LimitTyping(QLineEdit* edit, int limit, std::function<bool(char cp1251)> chars = {});

}  // namespace zv
