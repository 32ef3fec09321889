/*
 * Builds the one table of device areas and the lookup that decoders use to reach an area in the
 * read image. The table is a function-local static, built on the first call and shared by
 * reference afterwards. Area goes through DeviceImage::AreaPointer, so every offset it gives is
 * relative to the base entry.
 */
#include "link/device_areas.h"

#include "link/area_codecs.h"
#include "link/device_image.h"

namespace zv {

ImageCursor DecodeContext::Area(int n) const {
  std::optional<size_t> at = Image.AreaPointer(n);
  // An address below the base would give a negative offset, so decoding this image stops with
  // AreaBelowBase.
  if (!at) throw AreaBelowBase();
  return ImageCursor(ReadImage, *at);
}

const std::vector<DeviceArea>& DeviceAreas() {
  using namespace area;
  using K = AreaKind;
  // Columns: name, address-table entry, kind, read order, encoder, decoder. Rows follow
  // programming order. The read orders 1 to 24 each occur once but can differ from that order:
  // destination phones are programmed last yet decoded third, before destination options (8), and
  // interval tables (19) are decoded before events (20). In the Params and Array templates the
  // first argument repeats the row's entry.
  static const std::vector<DeviceArea> kAreas = {
      {"PIN", 2, K::Fixed, 1, EncodePin, DecodePin},
      {"users (passwords, flags, keys)", 20, K::Fixed, 2, EncodeUsers, DecodeUsers},
      {"general parameters", 4, K::Fixed, 4, EncodeGeneral, DecodeGeneral},
      {"voice message lengths", 5, K::Fixed, 5, EncodeVoiceLengths, DecodeVoiceLengths},
      {"remote control modes", 42, K::Fixed, 6, EncodeArray<42, &Configuration::RemoteCtrlModes>,
       DecodeArray<42, &Configuration::RemoteCtrlModes>},
      {"voice repeat table", 6, K::Fixed, 7, EncodeParams<6, param::VoiceRepeatTable, 16>,
       DecodeParams<6, param::VoiceRepeatTable, 16>},
      {"destination options", 28, K::Fixed, 8, EncodeDestinationOptions, DecodeDestinationOptions},
      {"test periods", 30, K::Fixed, 9, EncodeTestPeriods, DecodeTestPeriods},
      {"loop flags", 11, K::Fixed, 10, EncodeLoopFlags, DecodeLoopFlags},
      {"loop groups", 12, K::Fixed, 11, EncodeLoopGroups, DecodeLoopGroups},
      {"loop main slots", 13, K::Fixed, 16, EncodeParams<13, param::LoopMainSlot, kLoopCount>,
       DecodeParams<13, param::LoopMainSlot, kLoopCount>},
      {"loop reaction times", 14, K::Fixed, 12, EncodeParams<14, param::LoopReactionTime, kLoopCount>,
       DecodeParams<14, param::LoopReactionTime, kLoopCount>},
      {"loop options", 43, K::Fixed, 13, EncodeArray<43, &Configuration::LoopOptions>,
       DecodeArray<43, &Configuration::LoopOptions>},
      {"loop arm and disarm delays", 15, K::Fixed, 14, EncodeParams<15, param::LoopArmDelay, 2 * kLoopCount>,
       DecodeParams<15, param::LoopArmDelay, 2 * kLoopCount>},
      {"loop sub-event slots", 31, K::Fixed, 15, EncodeParams<31, param::LoopSubSlot, kLoopCount>,
       DecodeParams<31, param::LoopSubSlot, kLoopCount>},
      {"phone numbers", 25, K::Fixed, 17, EncodePhoneNumbers, DecodePhoneNumbers},
      {"remote commands", 26, K::Fixed, 18, EncodeRemoteCommands, DecodeRemoteCommands},
      {"events", 18, K::Placed, 20, EncodeEvents, DecodeEvents},
      {"interval tables", 32, K::Placed, 19, EncodeIntervalTables, DecodeIntervalTables},
      {"relay groups", 33, K::Placed, 21, EncodeRelayGroups, DecodeRelayGroups},
      {"relay reactions", 34, K::Placed, 22, EncodeReactions, DecodeReactions},
      {"destination phones", 17, K::Placed, 3, EncodeDestinations, DecodeDestinations},
      {"SMS texts", 27, K::Placed, 23, EncodeSmsTexts, DecodeSmsTexts},
      {"time events", 40, K::Placed, 24, EncodeTimeEvents, DecodeTimeEvents},
  };
  return kAreas;
}

}  // namespace zv
