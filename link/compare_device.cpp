#include "link/compare_device.h"

#include "link/device_commands.h"
#include "link/normalize_configuration.h"
#include "model/set_defaults.h"

namespace zv {

int ReadForComparison(ComPort& port, const std::string& password, const Configuration& c,
                      const DefaultsFile& defaults, ComparedSides& sides,
                      const std::function<void()>& portOpened) {
  SetDefaults(sides.Device, defaults);
  DeviceLayout layout;
  ReadOptions options;
  options.Layout = &layout;
  options.SuccessMessage.clear();  // the comparison is the result, not the read
  if (const int read = ReadDeviceCommand(port, password, sides.Device, defaults, options, portOpened)) return read;

  sides.Editor = c;
  if (!NormalizeConfiguration(sides.Editor, layout, defaults, LocalNow(), port.UserFeedback())) return 1;
  // The time of programming is the device's own, which no configuration can know beforehand.
  sides.Editor.ConfigStamp = sides.Device.ConfigStamp;
  sides.Editor.CurrentFileName = sides.Device.CurrentFileName;
  return 0;
}

}  // namespace zv
