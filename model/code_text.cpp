/*
 * Parses code texts number by number into a record's words, reading each number the way "%u" does
 * and then stepping over one separator.
 */
#include "model/code_text.h"

#include <cctype>

namespace zv {
namespace {

bool IsSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

bool ReadUnsigned(const std::string& text, size_t p, uint32_t& value, size_t& end) {
  while (p < text.size() && IsSpace(text[p])) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  if (p >= text.size() || !IsDigit(text[p])) return false;
  uint32_t v = 0;
  for (; p < text.size() && IsDigit(text[p]); ++p) v = v * 10 + uint32_t(text[p] - '0');
  // A sign is applied by wrapping: "-1" gives 4294967295, which the int32 store turns back into
  // -1.
  value = negative ? uint32_t(0) - v : v;
  end = p;
  return true;
}

void ParseCodeText(NamedBlock& record, const std::string& text) {
  size_t p = 0;
  // Word 0 is never written. For example, "1,,2" stores 1, 0 and 2 in words 1 to 3, and the words
  // after the point where the text ends keep their values.
  for (int w = 1;; ++w) {
    uint32_t value = 0;
    size_t end = 0;
    if (!ReadUnsigned(text, p, value, end)) value = 0;
    // Words beyond the record are read past but not stored.
    if (w < NamedBlock::kWords) record.Words[w] = int32_t(value);
    while (p < text.size() && (IsDigit(text[p]) || text[p] == ' ')) ++p;
    if (p >= text.size()) return;
    ++p;  // the one separator character
  }
}

}  // namespace zv
