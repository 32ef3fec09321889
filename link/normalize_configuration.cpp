/*
 * Runs programming and reading against a copy of device memory, so that a configuration becomes
 * what a device would give back. BuildConfigSegment writes the programmed configuration into that
 * copy. The span from entry 2 to entry 41 is then decoded into a fresh default configuration.
 * LayoutOfRead turns a read result into the DeviceLayout this path needs.
 */
#include "link/normalize_configuration.h"

#include <algorithm>

#include "link/area_codecs.h"
#include "link/device_info.h"
#include "link/program_device.h"
#include "link/read_device.h"
#include "model/set_defaults.h"

namespace zv {

DeviceLayout LayoutOfRead(const DeviceImage& table, const DeviceInfo& info, uint32_t base,
                          const std::vector<uint8_t>& readImage) {
  DeviceLayout device;
  device.Table = table;
  device.Table.BlockList.clear();
  device.Info = info;
  const size_t segmentEnd = size_t(table.Entry(entry::ConfigSegment)) + kConfigSegmentSize;
  // Memory reaches the larger of the segment end and the read's end. With entry 23 at 5000, base
  // 100 and a 3000-byte read, it is 9000 bytes long, with the read at 100 to 3099.
  device.Memory.assign(std::max(segmentEnd, size_t(base) + readImage.size()), 0);
  std::copy(readImage.begin(), readImage.end(), device.Memory.begin() + base);
  return device;
}

bool NormalizeConfiguration(Configuration& c, const DeviceLayout& device, const DefaultsFile& defaults,
                            const StampTime& stamp, Feedback& feedback) {
  // The service flags take part in the check, exactly as when programming.
  if (!CheckDeviceInfo(device.Info, feedback, &c.General.ServiceFlags())) return false;
  DeviceImage image = device.Table;
  const uint32_t segment = image.Entry(entry::ConfigSegment);
  if (device.Memory.size() < segment + kConfigSegmentSize) {
    feedback.Error("Память устройства меньше сегмента конфигурирования.");
    return false;
  }

  // Programming, with what it takes from the device.
  Configuration programmed = c;
  const uint32_t lengths = image.Entry(entry::VoiceMessageLengths);
  // The voice message lengths are passed only when all of them lie inside memory; otherwise
  // TakeDeviceState gets nullptr.
  TakeDeviceState(programmed, device.Info,
                  lengths + 2 * kVoiceMessages <= device.Memory.size() ? device.Memory.data() + lengths : nullptr);
  // Programming writes into a copy, so device.Memory stays as it was for later calls.
  std::vector<uint8_t> memory = device.Memory;
  if (!BuildConfigSegment(image, programmed, device.Info, {}, feedback, stamp, memory.data() + segment))
    return false;

  // Reading, into a new configuration.
  const uint32_t base = image.Entry(entry::PinCode), end = image.Entry(entry::ImageEnd);
  // The table's entries come from the device: an inverted or oversized span is refused instead of
  // being sliced.
  if (end < base || end > memory.size()) {
    feedback.Error("Ошибка таблицы адресации устройства.");
    return false;
  }
  const std::vector<uint8_t> readImage(memory.begin() + base, memory.begin() + end);
  Configuration read;
  SetDefaults(read, defaults);
  LineGains gains;
  if (!DecodeReadImage(read, image, device.Info, readImage, defaults, gains, feedback)) return false;
  read.CurrentFileName = c.CurrentFileName;
  // c is replaced only here, after every step has succeeded, so each failure leaves it unchanged;
  // the file name is carried over.
  c = std::move(read);
  return true;
}

}  // namespace zv
