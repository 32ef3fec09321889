#pragma once
// Rules of the voice-messages page: where a message lies on the chip, what the lengths table
// may hold, how a duration reads, and which buttons a state allows.
#include <array>
#include <cstdint>

#include "model/configuration.h"

namespace zv {

inline constexpr int kVoiceFirstRow = 16;  // message 1 starts here
using VoiceLengths = std::array<uint16_t, kVoiceMessages>;

// The number of recorded messages, as stored (a damaged value counts as at most 16).
int VoiceCount(const Configuration& c);
// S(n): the first row of message n (1-based), 16 + the lengths of the messages before it.
int VoiceMessageStart(const VoiceLengths& lengths, int n);
// Every recorded message has a length and the last one ends within the chip.
bool VoiceTableFits(const VoiceLengths& lengths, int count, int lastRow);
// No room for another message: 16 recorded, or the next one would start at the last row.
bool VoiceChipFull(const VoiceLengths& lengths, int count, int lastRow);
// The shown duration in seconds: rows × 125 ms rounded to one significant digit; from ten
// seconds on, to whole seconds, so that the integer part stays exact.
double VoiceSeconds(uint16_t rows);

// Which of the page's buttons may be used.
struct VoiceButtons {
  bool Add = false, Replace = false, Play = false, Delete = false, DeleteAll = false;
  bool operator==(const VoiceButtons&) const = default;
};
// `chipKnown`: "Считать" has succeeded; `tableFits`: its table fits the chip (otherwise only
// erasing all is offered); `current` 0 for no selection.
VoiceButtons VoiceButtonsFor(bool chipKnown, bool tableFits, int count, int current);

}  // namespace zv
