#include "link/normalize_configuration.h"

#include "link/area_codecs.h"
#include "link/device_info.h"
#include "link/program_device.h"
#include "link/read_device.h"
#include "model/set_defaults.h"

namespace zv {

bool NormalizeConfiguration(Configuration& c, const DeviceLayout& device, const DefaultsFile& defaults,
                            const StampTime& stamp, Feedback& feedback) {
  if (!CheckDeviceInfo(device.Info, feedback, &c.General.ServiceFlags())) return false;
  DeviceImage image = device.Table;
  const uint32_t segment = image.Entry(entry::ConfigSegment);
  if (device.Memory.size() < segment + kConfigSegmentSize) {
    feedback.Error("Память устройства меньше сегмента конфигурирования.");
    return false;
  }

  // Programming: the version and, when none is counted, the voice lengths come from the device.
  Configuration programmed = c;
  programmed.DeviceSoftwareVersion = {device.Info.Major, device.Info.Minor};
  const uint32_t lengths = image.Entry(entry::VoiceMessageLengths);
  if (programmed.General.Params(param::VoiceMessageCount) == 0 &&
      lengths + 2 * kVoiceMessages <= device.Memory.size())
    area::SetVoiceMessageLengths(programmed, device.Memory.data() + lengths);
  std::vector<uint8_t> memory = device.Memory;
  if (!BuildConfigSegment(image, programmed, device.Info, {}, feedback, stamp, memory.data() + segment))
    return false;

  // Reading, into a new configuration.
  const uint32_t base = image.Entry(entry::PinCode), end = image.Entry(entry::ImageEnd);
  if (end < base || end > memory.size()) {
    feedback.Error("Ошибка таблицы адресации устройства.");
    return false;
  }
  const std::vector<uint8_t> readImage(memory.begin() + base, memory.begin() + end);
  Configuration read;
  SetDefaults(read, defaults);
  read.DeviceSoftwareVersion = programmed.DeviceSoftwareVersion;
  read.Marks.MarkRoutingStale();
  LineGains gains;
  try {
    if (!DecodeDeviceImage(read, image, device.Info, readImage, defaults, gains))
      feedback.Warning("Ошибка чтения установочной информации");
  } catch (const DeviceDataError&) {
    feedback.Error("Ошибка: данные конфигурации в устройстве повреждены.");
    return false;
  }
  read.CurrentFileName = c.CurrentFileName;
  c = std::move(read);
  return true;
}

}  // namespace zv
