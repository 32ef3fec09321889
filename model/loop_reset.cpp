/*
 * Decides whether resetting loops needs the user's consent and asks for it. LoopResetQuestion
 * builds one line for each edited part of each selected loop, and ConfirmLoopsReset shows the
 * question and clears those loops' edit marks on OK.
 */
#include "model/loop_reset.h"

namespace zv {

bool LoopRelaysEdited(const Configuration& c, int loop) {
  if (c.Marks.RelayEdited(loop)) return true;
  for (int r = 0; r < kRelayCount; ++r)
    if (!c.RelayItems(r, loop).empty()) return true;
  return false;
}

std::string LoopResetQuestion(const Configuration& c, unsigned loops) {
  std::string lines;
  for (int k = 0; k < kLoopCount; ++k) {
    // Bits for k at or beyond kLoopCount are ignored.
    if (!(loops & (1u << k))) continue;
    const std::string loop = "\n   Шлейф" + std::to_string(k + 1);
    if (LoopRelaysEdited(c, k)) lines += loop + ": параметры реле";
    if (c.Marks.EventEdited(k)) lines += loop + ": параметры событий";
  }
  return lines.empty() ? lines : "Следующие параметры будут установленны по умолчанию:" + lines;
}

bool ConfirmLoopsReset(Configuration& c, unsigned loops, Feedback& feedback) {
  const std::string question = LoopResetQuestion(c, loops);
  if (question.empty()) return true;
  if (feedback.Message(question, kCaptionWarning, MessageIcon::Warning,
                       MessageButtons::OkCancel) != MessageAnswer::Ok)
    return false;
  for (int k = 0; k < kLoopCount; ++k) {
    if (!(loops & (1u << k))) continue;
    // Only the marks are cleared; relay items stay until RefillLoopEvents deletes them.
    c.Marks.SetRelayEdited(k, false);
    c.Marks.SetEventEdited(k, false);
  }
  return true;
}

}  // namespace zv
