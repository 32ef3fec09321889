#pragma once
// The integrity value of the defaults file: a 16-bit register over every byte of every
// whitespace-separated token except those containing "$CRC".
#include <cstdint>
#include <string>

#include "model/feedback.h"

namespace zv {

struct DefaultsCrcReading {
  bool Opened = false;
  uint16_t Computed = 1;  // the register; 1 for a file without tokens
  long Stored = 0;        // the value of the last "$CRC=%i" token, 0 when none
};

DefaultsCrcReading ReadDefaultsCrc(const std::string& path);
uint16_t DefaultsCrcOfText(const std::string& text);  // the register over a text's tokens
DefaultsCrcReading ReadDefaultsCrcText(const std::string& text);  // as a file's content

// Compute mode: the register of the file (1 when it cannot be opened).
uint16_t ComputeDefaultsCrc(const std::string& path);
// Check mode: 0 when the file is intact; otherwise shows "Конфигурационный файл нарушен\r\n
// переустановите приложение" with caption "Ошибка Crc: N" and returns 1.
int CheckDefaultsCrc(const std::string& path, Feedback& feedback);

}  // namespace zv
