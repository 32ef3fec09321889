#pragma once
// "Сравнить" and `zuzavizar-cli compare`: the device read into memory beside a configuration
// as programming it into that device and reading it back would leave it, so that only what
// the device would really hold differently counts (not what its format cannot keep, nor the
// time of programming).
#include <functional>
#include <string>

#include "link/com_port.h"
#include "model/configuration.h"
#include "model/defaults_file.h"

namespace zv {

struct ComparedSides {
  Configuration Editor;  // the configuration as the device would hold it
  Configuration Device;  // the device, read as "Считать" reads it into a new file
};

// Reads the device (open, access with `password`, read, close) without touching `c`. 0 when
// both sides are ready; otherwise the failing step's nonzero result, its reason shown.
[[nodiscard]] int ReadForComparison(ComPort& port, const std::string& password, const Configuration& c,
                                    const DefaultsFile& defaults, ComparedSides& sides,
                                    const std::function<void()>& portOpened = {});

}  // namespace zv
