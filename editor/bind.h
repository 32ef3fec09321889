#pragma once
// Binding controls to configuration fields. Qt fires the same change signals whether the user
// or the program changes a control, so a page that stored on those signals would write while
// it only shows. Here every control is filled under a QSignalBlocker and stores only from the
// signals that mean the user acted: `clicked`, `activated`, `textEdited`, `editingFinished`.
//
// Fields are reached through accessors called at each use, never through kept references:
// records move when lists change. An accessor returns nullptr when there is nothing to edit
// (no record selected); the control then shows nothing and stores nothing.
#include <QSignalBlocker>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QString;

namespace zv {

// Puts a value into a control without any of its change signals.
void ShowChecked(QAbstractButton* box, bool checked);
void ShowText(QLineEdit* edit, const QString& text);
void ShowText(QComboBox* box, const QString& text);
// Selects item `index`; an index with no item shows no selection.
void ShowIndex(QComboBox* box, int index);

class Bindings {
 public:
  template <class T>
  using Field = std::function<T*()>;

  // A check box on bit `bit` of a byte or word: a click sets or clears the bit, then `after`.
  void Flag(QAbstractButton* box, Field<uint8_t> byte, int bit, std::function<void()> after = {});
  void Flag(QAbstractButton* box, Field<int32_t> word, int bit, std::function<void()> after = {});
  // A drop-down list whose item index is the value; a value with no item shows no selection
  // and stays stored until the user chooses an item.
  void Index(QComboBox* box, Field<uint8_t> byte, std::function<void()> after = {});
  void Index(QComboBox* box, Field<int32_t> word, std::function<void()> after = {});
  // An edit of a Windows-1251 text, stored at each user edit; characters Windows-1251 cannot
  // hold are refused as they are typed.
  void Text(QLineEdit* edit, Field<std::string> text, std::function<void()> after = {});
  // Any other filling a page needs when the configuration is shown again.
  void Filler(std::function<void()> fill);

  // Shows every bound field again (the page's Refresh).
  void FillAll() const;

 private:
  std::vector<std::function<void()>> fillers_;
};

}  // namespace zv
