#pragma once
// The device that `normalize` and `compare` program in memory: a transmitter fresh from the
// factory (the simulated one's address table and empty configuration) with the given
// type, level and version.
#include "link/normalize_configuration.h"

namespace zv::cli {

DeviceLayout FactoryLayout(const DeviceInfo& info);

}  // namespace zv::cli
