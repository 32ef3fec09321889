#pragma once
// The typed values of the loops page: reaction time, delays, latch and re-arm times. Each
// parser gives the value to store, or nothing when the text leaves the stored value as it is.
// Texts are UTF-8.
#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Reaction time in units of 10 ms, shown as "60 мс.".
std::string ReactionTimeText(uint8_t units);
// A number of milliseconds at the start of the text, below 2550; stored in tens, at least 1.
std::optional<uint8_t> ParseReactionTime(const std::string& text);

// Arm and disarm delays in seconds, 1..255, shown as "30 секунд".
std::string DelayText(uint8_t seconds);
std::optional<uint8_t> ParseDelay(const std::string& text);

// Latch ("Защёлкнуть") and re-arm ("Перевзятие") codes: 0 none, 255 until disarming (latch
// only), else code + 1 holds the count in bits 0..5, bit 6 always set, bit 7 for minutes.
enum class LatchKind { Latch = 0, Rearm = 1 };
std::string LatchText(uint8_t code, LatchKind kind);
// The code a typed or chosen text stands for; nothing when it holds neither a keyword nor a
// number.
std::optional<uint8_t> ParseLatchText(const std::string& text, LatchKind kind);

}  // namespace zv
