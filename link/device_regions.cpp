/*
 * Moves device memory through the framed protocol. The address table is read once, and whole
 * regions are read or written in chunks small enough for one ReadEEPROM or WriteEEPROM request.
 * Each chunk advances a DeviceProgress, and any failed request stops the region at once.
 * DeviceTransaction has already reported such a failure.
 */
#include "link/device_regions.h"

#include <algorithm>

namespace zv {

bool ReadAddressTable(const DeviceLink& link, DeviceImage& image) {
  Answer answer;
  if (DeviceTransaction(link, kCmdAddressTable, 0, nullptr, answer, kTries, kPauseMs,
                        kAnswerTableAddress, 0) != kDeviceOk)
    return false;
  // The table address arrives high byte first in the first two data bytes.
  image.TableAddress = uint16_t(answer[kFrameData] << 8 | answer[kFrameData + 1]);
  // All 86 table bytes fit in one ReadEEPROM.
  if (ReadEeprom(link, image.TableAddress, kAddressTableSize, answer) != kDeviceOk) return false;
  std::copy_n(answer.begin() + kReadEepromBytes, kAddressTableSize, image.AddressTableImage.begin());
  return true;
}

bool ReadRegion(const DeviceLink& link, uint8_t* destination, uint32_t address, size_t length,
                DeviceProgress& progress) {
  Answer answer;
  for (size_t done = 0; done < length;) {
    // A 450-byte region is read as 200, 200 and 50 bytes.
    size_t chunk = std::min(length - done, kReadChunk);
    if (ReadEeprom(link, uint16_t(address + done), uint8_t(chunk), answer) != kDeviceOk) return false;
    std::copy_n(answer.begin() + kReadEepromBytes, chunk, destination + done);
    done += chunk;
    progress.Advance(chunk);
  }
  return true;
}

bool WriteRegion(const DeviceLink& link, uint32_t address, size_t length, const uint8_t* bytes,
                 DeviceProgress& progress) {
  // A write must start on a segment boundary, for example 0, 1024 or 2048.
  if (address % kWriteSegmentSize != 0) {
    link.Messages.Error("Адрес для записи не кратен размеру сегмента");
    return false;
  }
  // Address 1024 with length 65000 ends at 66024, beyond 65536, and is refused before any byte is
  // written.
  if (address + length > kWritableEnd) {
    link.Messages.Error("Переполнение памяти");
    return false;
  }
  for (size_t done = 0; done < length;) {
    // Writes use smaller chunks: 120 bytes go as 50, 50 and 20.
    size_t chunk = std::min(length - done, kWriteChunk);
    if (WriteEeprom(link, uint16_t(address + done), bytes + done, uint8_t(chunk)) != kDeviceOk) return false;
    done += chunk;
    progress.Advance(chunk);
  }
  return true;
}

}  // namespace zv
