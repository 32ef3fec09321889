#pragma once
// How long a hint stays on screen, for every control of the application. Qt has no such
// application setting, so a filter shows each hint with the chosen time.

namespace zv {

void SetHintHidePause(int milliseconds);

}  // namespace zv
