#pragma once
// The model keeps texts as Windows-1251 bytes; the window and the tools convert at their edge.
#include <optional>
#include <string>

namespace zv {

std::string Utf8ToCp1251(const std::string& utf8);  // characters outside the code page become '?'
// The same, with `lost` set when a character became '?' (not held by the code page, or not
// UTF-8 at all).
std::string Utf8ToCp1251(const std::string& utf8, bool& lost);
// Nothing when any character would be lost: for input that must never turn into '?'.
std::optional<std::string> Utf8ToCp1251Exact(const std::string& utf8);
std::string Cp1251ToUtf8(const std::string& cp1251);

}  // namespace zv
