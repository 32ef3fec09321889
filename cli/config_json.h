#pragma once
// The one mapping of a configuration to JSON, shared by "show" and "diff": every saved value
// under the model's names, in the model's order, texts converted to UTF-8. Words of a record
// that have no name of their own appear under "Words" (keyed by their index) when they are
// not 0, so that no difference can hide.
#include <nlohmann/json.hpp>

#include "model/configuration.h"

namespace zv::cli {

using Json = nlohmann::ordered_json;

Json ConfigurationToJson(const Configuration& c);

}  // namespace zv::cli
