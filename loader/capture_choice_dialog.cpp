/*
 * Asks a modal three-button question about a capture file that already exists. Ask puts the
 * question into Label1 and runs exec(). The show event calls FormShow, which resets the choice to
 * None and sizes and centres the window for the new text. Each button stores its Choice through
 * Choose and accepts the dialog, so Ask returns None only when the window is closed some other
 * way.
 */
#include "loader/capture_choice_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

namespace {

QPushButton* NamedButton(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // No button becomes the dialog's default when it takes focus, so Enter does not answer the
  // question on its own.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

T_FileDialog::T_FileDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("_FileDialog"));
  setWindowTitle(QString::fromUtf8("Внимание"));
  setModal(true);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Button1 = NamedButton("Заменить", "Button1", this);
  Button2 = NamedButton("Добавить", "Button2", this);
  Button3 = NamedButton("Отменить", "Button3", this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {Button1, Button2, Button3}) buttons->addWidget(button);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1, 1, Qt::AlignCenter);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, [this] { Choose(Replace); });
  connect(Button2, &QPushButton::clicked, this, [this] { Choose(Append); });
  connect(Button3, &QPushButton::clicked, this, [this] { Choose(Cancel); });
}

T_FileDialog::Choice T_FileDialog::Ask(const QString& question) {
  Label1->setText(question);
  // The caption is set again on every call.
  setWindowTitle(QString::fromUtf8("Внимание"));
  exec();
  return choice_;
}

void T_FileDialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// The choice starts as "none"; the window is as wide as its question needs, with a fixed
// border, centred on the screen.
void T_FileDialog::FormShow() {
  // The choice is reset on every showing, so closing by the frame after an earlier answer returns
  // None, not the old choice.
  choice_ = None;
  Label1->adjustSize();
  // For example, a label 400 wide gives a window 480 wide; a label 200 wide gives the minimum of
  // 371.
  const int width = std::max(kMinWidth, Label1->sizeHint().width() + 80);
  const int height = std::max(kMinHeight, sizeHint().height());
  setFixedSize(width, height);
  // While the window is not yet on a screen, the primary screen is used; with no screen at all the
  // window is not moved.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void T_FileDialog::Choose(Choice choice) {
  choice_ = choice;
  // A button ends the dialog as accepted; closing it by its window frame rejects it.
  accept();
}

}  // namespace zv
