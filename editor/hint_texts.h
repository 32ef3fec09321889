#pragma once
// Tooltips of the number edits, set by the main window's creation handler on the edits that
// carry them. Line breaks are "\n".

class QWidget;

namespace zv {

namespace hint {

// Own, SMS-centre and balance numbers (Edit1 ... Edit4).
inline const char* const kNumberEdit =
    "Разрещённые символы 0,1,2,3,4,5\n6,7,8,9,+,*,#\nМаксимум 15 символов";
// A phone's dial string and prefixes (Edit5 ... Edit7).
inline const char* const kDialEdit =
    "Разрещённые символы 0,1,2,3,4,5\n6,7,8,9,+,*,#\n'p','п' - пауза при наборе\n"
    "'t','г' - дождаться гудка\nМаксимум 10 символов";
// Work phones allowed to control the device (Edit12 ... Edit19).
inline const char* const kWorkPhoneEdit =
    "Разрещённые символы 0,1,2,3,4,5\n6,7,8,9,+,*,#,?\n\"???\" - любой номер \n"
    "Максимум 15 символов";

}  // namespace hint

// Gives Edit1..Edit4, Edit5..Edit7 and Edit12..Edit19 found under `root` their hints.
void ApplyNumberEditHints(QWidget* root);

}  // namespace zv
