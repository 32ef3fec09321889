#pragma once
// Asks what to do with a capture file that already exists: replace it, add to its end, or
// give up. Created once at start and shown modally by "Включить запись".
#include <QDialog>

class QLabel;
class QPushButton;

namespace zv {

class T_FileDialog : public QDialog {
  Q_OBJECT

 public:
  // The choice; None when the window was closed without a button.
  enum Choice { None = 0, Replace = 1, Append = 2, Cancel = 3 };
  static constexpr int kMinWidth = 371;
  static constexpr int kMinHeight = 167;

  explicit T_FileDialog(QWidget* parent = nullptr);

  // Shows `question` in Label1 under the caption "Внимание" and waits for the answer.
  Choice Ask(const QString& question);
  Choice Result() const { return choice_; }

  QLabel* Label1;
  QPushButton* Button1;  // "Заменить"
  QPushButton* Button2;  // "Добавить"
  QPushButton* Button3;  // "Отменить"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void Choose(Choice choice);

  Choice choice_ = None;
};

}  // namespace zv
