/*
 * Compares two JSON values recursively and returns one "path: before -> after" line for each
 * difference. Objects are matched by key, with a's keys in a's order followed by keys that only b
 * has. Arrays are matched by index, with the extra tail of either side listed. Anything else is
 * compared whole.
 */
#include "cli/json_diff.h"

namespace zv::cli {
namespace {

constexpr const char* kAbsent = "(none)";

// A key as a JSON pointer writes it.
std::string PointerKey(const std::string& key) {
  std::string out;
  for (char ch : key) {
    // For example, key "a/b~c" becomes "a~1b~0c", so keys holding '/' or '~' still give paths that
    // split correctly.
    if (ch == '~')
      out += "~0";
    else if (ch == '/')
      out += "~1";
    else
      out += ch;
  }
  return out;
}

// Values are shown compactly with dump(); a side that has no value shows "(none)".
std::string Shown(const Json* value) { return value ? value->dump() : kAbsent; }

void Line(const std::string& path, const Json* before, const Json* after,
          std::vector<std::string>& lines) {
  // A difference at the root has an empty path and is shown as "/".
  lines.push_back((path.empty() ? "/" : path) + ": " + Shown(before) + " -> " + Shown(after));
}

void Walk(const Json& a, const Json& b, const std::string& path, std::vector<std::string>& lines) {
  if (a.is_object() && b.is_object()) {
    for (const auto& [key, value] : a.items()) {
      const std::string at = path + "/" + PointerKey(key);
      if (b.contains(key))
        Walk(value, b.at(key), at, lines);
      else
        Line(at, &value, nullptr, lines);
    }
    for (const auto& [key, value] : b.items())
      if (!a.contains(key)) Line(path + "/" + PointerKey(key), nullptr, &value, lines);
    return;
  }
  // For example, [1,2,3] against [1,5] gives "/1: 2 -> 5" and "/2: 3 -> (none)".
  if (a.is_array() && b.is_array()) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) Walk(a[i], b[i], path + "/" + std::to_string(i), lines);
    for (size_t i = common; i < a.size(); ++i)
      Line(path + "/" + std::to_string(i), &a[i], nullptr, lines);
    for (size_t i = common; i < b.size(); ++i)
      Line(path + "/" + std::to_string(i), nullptr, &b[i], lines);
    return;
  }
  // Mismatched kinds, such as an object against a number, or unequal scalars produce a single line
  // holding both whole values.
  if (a != b) Line(path, &a, &b, lines);
}

}  // namespace

std::vector<std::string> DiffJson(const Json& before, const Json& after) {
  std::vector<std::string> lines;
  Walk(before, after, "", lines);
  return lines;
}

}  // namespace zv::cli
