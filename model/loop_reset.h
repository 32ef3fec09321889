#pragma once
// Before a loop takes its kind's or a table's defaults, the user confirms that the relay and
// event parameters edited for it will be lost.
#include "model/configuration.h"
#include "model/feedback.h"

namespace zv {

// True when loop k's relay parameters count as edited: its relay mark is set, or one of the
// three relays holds items for the loop (opened from a file, read from a device).
bool LoopRelaysEdited(const Configuration& c, int loop);

// The question for the loops whose bit (1 << k) is in `loops`; empty when none of them has
// anything edited.
std::string LoopResetQuestion(const Configuration& c, unsigned loops);

// Asks the question (caption "Внимание", OK and Cancel) when there is one. OK clears both marks
// of those loops and gives true; Cancel gives false and leaves everything as it was. Nothing
// edited: true without asking.
bool ConfirmLoopsReset(Configuration& c, unsigned loops, Feedback& feedback);
inline bool ConfirmLoopReset(Configuration& c, int loop, Feedback& feedback) {
  return ConfirmLoopsReset(c, 1u << loop, feedback);
}

}  // namespace zv
