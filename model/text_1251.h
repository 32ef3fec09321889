#pragma once
// The model keeps texts as Windows-1251 bytes; the window and the tools convert at their edge.
#include <string>

namespace zv {

std::string Utf8ToCp1251(const std::string& utf8);  // characters outside the code page become '?'
std::string Cp1251ToUtf8(const std::string& cp1251);

}  // namespace zv
