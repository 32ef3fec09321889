#include "link/program_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "link/area_codecs.h"
#include "link/device_info.h"
#include "link/device_regions.h"
#include "model/destination_rules.h"
#include "model/sms_editing.h"
#include "model/text_1251.h"

namespace zv {
namespace {

std::string Hex(uint32_t address) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", unsigned(address));
  return text;
}

// Reads back what WriteRegion wrote, in the chunks reading uses. 0 when the device holds
// exactly `written`; otherwise 1, with the first and last differing address reported.
int VerifyWrite(const DeviceLink& link, uint32_t address, const uint8_t* written, size_t length,
                DeviceProgress& progress) {
  std::vector<uint8_t> stored(length);
  if (!ReadRegion(link, stored.data(), address, length, progress)) return 1;
  const auto first = std::mismatch(stored.begin(), stored.end(), written).first;
  if (first == stored.end()) return 0;
  size_t last = length - 1;
  while (stored[last] == written[last]) --last;
  link.Messages.Message("По адресам " + Hex(address + uint32_t(first - stored.begin())) + "–" +
                            Hex(address + uint32_t(last)) + " в устройстве не то, что записано.",
                        "Ошибка проверки записи", MessageIcon::Error);
  return 1;
}

// Writes the segment so that a programming cut off part-way never reads back as a
// configuration: entry 41 (ImageEnd), which reading needs, is first set to 0, which reading
// refuses, and gets its value only once every other byte is in place. Entries 23 and 37, which
// programming needs, keep their values, so the next programming run starts as usual.
bool WriteSegment(const DeviceLink& link, uint32_t segment, const DeviceImage& image,
                  const std::vector<uint8_t>& segmentImage, DeviceProgress& progress) {
  const uint32_t imageEndAt = image.TableAddress + 2u * (entry::ImageEnd - 1);
  const size_t mark = imageEndAt - segment;
  const uint8_t unfinished[2] = {0, 0};
  if (WriteEeprom(link, uint16_t(imageEndAt), unfinished, 2) != kDeviceOk) return false;
  std::vector<uint8_t> body(segmentImage.begin(), segmentImage.begin() + kConfigSegmentSize);
  std::copy_n(unfinished, 2, body.begin() + std::ptrdiff_t(mark));
  if (!WriteRegion(link, segment, kConfigSegmentSize, body.data(), progress)) return false;
  return WriteEeprom(link, uint16_t(imageEndAt), segmentImage.data() + mark, 2) == kDeviceOk;
}

}  // namespace

bool BuildConfigBlocks(DeviceImage& image, const Configuration& c, const DeviceInfo& info,
                       const ProgramOptions& options, Feedback& feedback, const StampTime& now) {
  if (int relay = OversizedRelayGroup(c); relay >= 0) {
    feedback.Error("Реле " + std::to_string(relay + 1) +
                   ": слишком много событий, устройство принимает не более 61 на одно реле.");
    return false;
  }
  // Texts past the device's identifier ranges would be left out without a word.
  if (std::optional<std::string> tooLong = SmsListsTooLong(c)) {
    feedback.Error(*tooLong);
    return false;
  }
  // Only destinations with phones are written while events address destinations by position.
  if (int phoneless = PhonelessDestinationBeforeOthers(c); phoneless >= 0) {
    feedback.Error("У адресата \"" + Cp1251ToUtf8(c.DestinationList[size_t(phoneless)].Name) +
                   "\" нет телефонов, а за ним есть другие адресаты: их события получили бы не те "
                   "адресаты. Добавьте адресату телефон или удалите его.");
    return false;
  }
  EncodeContext context{c, info, options.Gains};
  uint32_t timeEventsEnd = 0;
  for (const DeviceArea& area : DeviceAreas()) {
    for (const AreaPiece& piece : area.Encode(context)) {
      uint32_t address = area.Kind == AreaKind::Placed ? image.ImageEnd : 0;
      image.AddBlock(piece.Entry, address, piece.Bytes.data(), piece.Bytes.size());
    }
    if (area.Entry == 40) timeEventsEnd = image.BlockList.back().Address + uint32_t(image.BlockList.back().Bytes.size());
  }
  // Right after the time events' 0xFF, so that the reader, which skips one byte there, meets
  // the block's mark.
  if (std::optional<std::vector<uint8_t>> setup = BuildSetupInfo(c, now))
    image.AddBlock(0, timeEventsEnd, setup->data(), setup->size());
  else
    feedback.Warning("Ошибка записи установочной информации");
  return true;
}

bool BuildConfigSegment(DeviceImage& image, const Configuration& c, const DeviceInfo& info,
                        const ProgramOptions& options, Feedback& feedback, const StampTime& now,
                        uint8_t* segmentStart) {
  if (!BuildConfigBlocks(image, c, info, options, feedback, now)) return false;
  image.MergeBlocks();
  image.SetEntry(entry::ImageEnd, uint16_t(image.ImageEnd));
  image.AddBlock(0, image.TableAddress, image.AddressTableImage.data(), kAddressTableSize);
  const uint32_t segment = image.Entry(entry::ConfigSegment);
  for (const ImageBlock& block : image.BlockList) {
    if (block.Address < segment || block.Address - segment + block.Bytes.size() > kConfigSegmentSize) {
      feedback.Error("Запись за границу сегмента конфигурирования.");
      return false;  // nothing is written: a partial configuration would pass for the whole
    }
    std::copy(block.Bytes.begin(), block.Bytes.end(), segmentStart + (block.Address - segment));
  }
  return true;
}

void TakeDeviceState(Configuration& c, const DeviceInfo& info, const uint8_t* voiceLengths) {
  c.DeviceSoftwareVersion = {info.Major, info.Minor};
  if (voiceLengths && c.General.Params(param::VoiceMessageCount) == 0) area::SetVoiceMessageLengths(c, voiceLengths);
}

int ProgramDevice(const DeviceLink& link, Configuration& c, const ProgramOptions& options) {
  Feedback& feedback = link.Messages;
  DeviceProgress progress(feedback);
  DeviceImage image;
  DeviceInfo info;
  if (!IdentifyDevice(link, image, info, &c.General.ServiceFlags())) return 1;

  const uint32_t segment = image.Entry(entry::ConfigSegment);
  const uint32_t readBackEnd = image.Entry(entry::ReadBackEnd);
  if (readBackEnd < segment || readBackEnd - segment > kSegmentImageSize) {
    feedback.Error("Ошибка таблицы адресации устройства: область конфигурирования больше " +
                   std::to_string(kSegmentImageSize) + " байт.");
    return 1;
  }
  std::vector<uint8_t> segmentImage(kSegmentImageSize, 0);
  if (!ReadRegion(link, segmentImage.data(), segment, readBackEnd - segment, progress)) return 1;

  uint8_t lengths[2 * kVoiceMessages] = {};
  const bool lengthsNeeded = c.General.Params(param::VoiceMessageCount) == 0;
  if (lengthsNeeded &&
      !ReadRegion(link, lengths, image.Entry(entry::VoiceMessageLengths), sizeof lengths, progress))
    return 1;
  TakeDeviceState(c, info, lengthsNeeded ? lengths : nullptr);

  progress.Reset();
  const StampTime now = options.Now();
  if (!BuildConfigSegment(image, c, info, options, feedback, now, segmentImage.data())) return 1;
  // Verifying, the bar runs over the whole segment twice: written, then read back.
  progress.Start(options.Verify ? int(2 * kConfigSegmentSize) : int(image.BlockTotal));
  if (!WriteSegment(link, segment, image, segmentImage, progress)) return 1;
  if (options.Verify && VerifyWrite(link, segment, segmentImage.data(), kConfigSegmentSize, progress)) return 1;

  c.ConfigStamp = FormatStamp(now);
  if (options.UpdateTitle) options.UpdateTitle();
  feedback.Success(options.SuccessNote.empty() ? "Устройство запрограммированно"
                                               : "Устройство запрограммированно\n" + options.SuccessNote);
  progress.Reset();
  return 0;
}

}  // namespace zv
