/*
 * Arithmetic of the voice chip. Message n starts at row 16 plus the lengths of the messages before
 * it, and the fit check, the full check and the button rules all build on that start.
 */
#include "model/voice_rules.h"

#include <algorithm>
#include <cmath>

namespace zv {

int VoiceCount(const Configuration& c) {
  return std::min<int>(c.General.Params(param::VoiceMessageCount), kVoiceMessages);
}

int VoiceMessageStart(const VoiceLengths& lengths, int n) {
  int start = kVoiceFirstRow;
  // At most 16 lengths are summed. With lengths 10 and 20, n = 1 gives 16, n = 2 gives 26 and n =
  // 3 gives 46.
  for (int i = 0; i < n - 1 && i < kVoiceMessages; ++i) start += lengths[size_t(i)];
  return start;
}

bool VoiceTableFits(const VoiceLengths& lengths, int count, int lastRow) {
  if (count < 0 || count > kVoiceMessages) return false;
  for (int i = 0; i < count; ++i)
    if (lengths[size_t(i)] == 0) return false;
  // The start of message count + 1 is the row just after the last message, so it may equal lastRow
  // but not pass it.
  return count == 0 || VoiceMessageStart(lengths, count + 1) <= lastRow;
}

bool VoiceChipFull(const VoiceLengths& lengths, int count, int lastRow) {
  return count >= kVoiceMessages || VoiceMessageStart(lengths, count + 1) >= lastRow;
}

double VoiceSeconds(uint16_t rows) {
  const double seconds = rows * 0.125;
  if (seconds <= 0) return 0;
  // 100 rows are 12.5 s, which rounds to 13. Below 9.5 s, 3 rows are 0.375 s: the unit is 0.1, so
  // the value rounds to 0.4.
  if (seconds >= 9.5) return std::round(seconds);
  const double unit = std::pow(10.0, std::floor(std::log10(seconds)));
  return std::round(seconds / unit) * unit;
}

VoiceButtons VoiceButtonsFor(bool chipKnown, bool tableFits, int count, int current) {
  VoiceButtons b;
  if (!chipKnown) return b;
  b.DeleteAll = true;
  if (!tableFits) return b;
  b.Add = count < kVoiceMessages;
  const bool selected = current >= 1 && current <= count;
  b.Replace = b.Play = selected;
  // Only the last message can be deleted, because the messages lie back to back.
  b.Delete = selected && current == count;
  return b;
}

}  // namespace zv
