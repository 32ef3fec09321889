#pragma once
// The differences between two JSON documents, one line per differing value:
// "/path/to/value: old -> new", with "(none)" for a value that one side lacks. The order is
// that of the documents (object keys of the first, then keys only the second has; array
// elements by position), so the same two documents always give the same lines.
#include <string>
#include <vector>

#include "cli/config_json.h"

namespace zv::cli {

std::vector<std::string> DiffJson(const Json& before, const Json& after);

}  // namespace zv::cli
