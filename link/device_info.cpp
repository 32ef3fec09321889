/*
 * Reads the device's four information bytes and decides whether this configurator may use the
 * device. IdentifyDevice runs the address table read, the information read and the checks in that
 * order, stopping at the first failure. The table must come first, because the information is read
 * from the address held in its entry 1.
 */
#include "link/device_info.h"

#include "link/device_regions.h"

namespace zv {

bool ReadDeviceInfo(const DeviceLink& link, const DeviceImage& image, DeviceInfo& info) {
  Answer answer;
  if (ReadEeprom(link, image.Entry(entry::DeviceInfo), 4, answer) != kDeviceOk) return false;
  const uint8_t* b = answer.data() + kReadEepromBytes;
  info = {b[0], b[1], b[2], b[3]};
  return true;
}

bool CheckDeviceInfo(const DeviceInfo& info, Feedback& feedback, const uint8_t* serviceFlags) {
  const char* refusal = nullptr;
  // The checks run in order: the high nibble of Type must be 3, its low nibble at most 3, Level at
  // least 12, and below level 14 bit 6 of the service flags is refused. For example, Type 0x32
  // passes the first two checks and Type 0x34 fails the second. Only the first failing check is
  // reported.
  if (info.Type >> 4 != 3)
    refusal = "Данная версия конфигуратора не предназначенна для приборов данного типа .\nCвяжитесь с производителем.";
  else if ((info.Type & 0x0F) > 3)
    refusal = "Необходимо обновить версию RUR Ovaririvoreda.\nCвяжитесь с производителем.";
  else if (info.Level < 12)
    refusal = "Необходимо обновить версию программного обеспечения устройства.";
  else if (serviceFlags && info.Level < 14 && (*serviceFlags & 0x40))
    refusal = "Программное обеспечение устройства не поддерживает Тирса.";
  if (refusal) feedback.Error(refusal);
  return refusal == nullptr;
}

bool IdentifyDevice(const DeviceLink& link, DeviceImage& image, DeviceInfo& info,
                    const uint8_t* serviceFlags) {
  // The && chain skips the later steps once one fails, so no later step reads a table or
  // information that was not filled.
  return ReadAddressTable(link, image) && ReadDeviceInfo(link, image, info) &&
         CheckDeviceInfo(info, link.Messages, serviceFlags);
}

}  // namespace zv
