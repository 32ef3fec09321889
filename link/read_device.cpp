/*
 * Turns device memory into a configuration. ReadDevice identifies the device, checks the address
 * table's bounds and reads from entry 2 up to entry 41 in one pass. It then hands the bytes to
 * DecodeReadImage, which decodes into a copy and swaps it in only on success. DecodeDeviceImage
 * empties the lists and runs every area decoder in read order.
 */
#include "link/read_device.h"

#include <algorithm>

#include "link/area_codecs.h"
#include "link/device_info.h"
#include "link/device_regions.h"
#include "link/setup_info.h"

namespace zv {

bool DecodeDeviceImage(Configuration& c, const DeviceImage& image, const DeviceInfo& info,
                       const std::vector<uint8_t>& readImage, const DefaultsFile& defaults,
                       LineGains& gains) {
  // Every list is emptied first, so no previous item remains beside the decoded ones.
  c.Marks.MarkAllEdited();
  c.DestinationList.clear();
  c.EventList.clear();
  for (auto& list : c.RelayItemLists) list.clear();
  c.ReactionList.clear();
  c.SmsProfileList.clear();
  c.SmsMessageList.clear();
  c.SmsSubstringList.clear();
  c.TimeEventList.clear();
  c.General.SetOperatorProfile(0);

  std::vector<const DeviceArea*> order;
  for (const DeviceArea& area : DeviceAreas()) order.push_back(&area);
  // Areas decode by ReadOrder, not in the order DeviceAreas lists them. std::sort is not stable,
  // so areas with equal ReadOrder have no fixed order among themselves.
  std::sort(order.begin(), order.end(), [](auto a, auto b) { return a->ReadOrder < b->ReadOrder; });
  DecodeContext context{c, info, gains, image, readImage, defaults};
  for (const DeviceArea* area : order) area->Decode(context);
  // Runs after all areas, on what their decoders left in context.SetupInfoSearch. A failure here
  // only reaches the caller as false.
  const bool setupRead = ApplySetupInfo(c, readImage, context.SetupInfoSearch);
  area::NameLoopSubEvents(c);  // the events take the interval names just restored
  return setupRead;
}

bool DecodeReadImage(Configuration& c, const DeviceImage& image, const DeviceInfo& info,
                     const std::vector<uint8_t>& readImage, const DefaultsFile& defaults,
                     LineGains& gains, Feedback& feedback) {
  // Decoded into a copy: a failure leaves the caller's configuration untouched.
  Configuration read = c;
  read.DeviceSoftwareVersion = {info.Major, info.Minor};
  read.Marks.MarkRoutingStale();
  // The gains are decoded into a copy as well, and written back only once no decoder has thrown.
  LineGains readGains = gains;
  bool setupRead = false;
  try {
    setupRead = DecodeDeviceImage(read, image, info, readImage, defaults, readGains);
  } catch (const AreaBelowBase&) {
    feedback.Message("адрес при операции чтения отрицательный", "Неисправимая ошибка", MessageIcon::Error);
    return false;
  } catch (const DeviceDataError&) {
    feedback.Error("Ошибка: данные конфигурации в устройстве повреждены.");
    return false;
  }
  if (!setupRead) feedback.Warning("Ошибка чтения установочной информации");
  c = std::move(read);
  gains = readGains;
  return true;
}

int ReadDevice(const DeviceLink& link, Configuration& c, const DefaultsFile& defaults,
               const ReadOptions& options) {
  Feedback& feedback = link.Messages;
  DeviceProgress progress(feedback);
  DeviceImage image;
  DeviceInfo info;
  if (!IdentifyDevice(link, image, info)) return 1;

  const uint32_t base = image.Entry(entry::PinCode), end = image.Entry(entry::ImageEnd);
  if (end == 0) {  // programming sets it last (ProgramDevice)
    feedback.Error(kUnfinishedProgramming);
    return 1;
  }
  // The first test catches an ImageEnd below PinCode, where end - base would wrap around as
  // unsigned.
  if (end < base || end - base > kReadImageSize) {
    feedback.Error("Ошибка таблицы адресации устройства: размер конфигурации больше " +
                   std::to_string(kReadImageSize) + " байт.");
    return 1;
  }
  std::vector<uint8_t> readImage(end - base);
  progress.Start(int(readImage.size()));
  if (!ReadRegion(link, readImage.data(), base, readImage.size(), progress)) return 1;

  // The caller's configuration and every output in options change only after the whole image has
  // decoded.
  Configuration read = c;
  LineGains gains = options.Gains ? *options.Gains : LineGains{};
  if (!DecodeReadImage(read, image, info, readImage, defaults, gains, feedback)) return 1;
  read.CurrentFileName = kReadFileName;
  c = std::move(read);
  if (options.Gains) *options.Gains = gains;
  if (options.Info) *options.Info = info;
  if (options.Layout) *options.Layout = LayoutOfRead(image, info, base, readImage);
  if (options.UpdateTitle) options.UpdateTitle();
  if (!options.SuccessMessage.empty()) feedback.Success(options.SuccessMessage);
  progress.Reset();
  return 0;
}

}  // namespace zv
