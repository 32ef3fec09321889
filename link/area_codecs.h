#pragma once
// The encoders and decoders of the device areas; DeviceAreas() lists them.
#include "link/device_areas.h"

namespace zv::area {

using Pieces = std::vector<AreaPiece>;

Pieces EncodePin(const EncodeContext&);
void DecodePin(DecodeContext&);
Pieces EncodeUsers(const EncodeContext&);
void DecodeUsers(DecodeContext&);
Pieces EncodeGeneral(const EncodeContext&);
void DecodeGeneral(DecodeContext&);
Pieces EncodeVoiceLengths(const EncodeContext&);
void DecodeVoiceLengths(DecodeContext&);
Pieces EncodeDestinationOptions(const EncodeContext&);
void DecodeDestinationOptions(DecodeContext&);
Pieces EncodeTestPeriods(const EncodeContext&);
void DecodeTestPeriods(DecodeContext&);
Pieces EncodeLoopFlags(const EncodeContext&);
void DecodeLoopFlags(DecodeContext&);
Pieces EncodeLoopGroups(const EncodeContext&);
void DecodeLoopGroups(DecodeContext&);
Pieces EncodePhoneNumbers(const EncodeContext&);
void DecodePhoneNumbers(DecodeContext&);
Pieces EncodeRemoteCommands(const EncodeContext&);
void DecodeRemoteCommands(DecodeContext&);

Pieces EncodeEvents(const EncodeContext&);
void DecodeEvents(DecodeContext&);
Pieces EncodeIntervalTables(const EncodeContext&);
void DecodeIntervalTables(DecodeContext&);
Pieces EncodeRelayGroups(const EncodeContext&);
void DecodeRelayGroups(DecodeContext&);
Pieces EncodeReactions(const EncodeContext&);
void DecodeReactions(DecodeContext&);
Pieces EncodeDestinations(const EncodeContext&);
void DecodeDestinations(DecodeContext&);
Pieces EncodeSmsTexts(const EncodeContext&);
void DecodeSmsTexts(DecodeContext&);
Pieces EncodeTimeEvents(const EncodeContext&);
void DecodeTimeEvents(DecodeContext&);

// VoiceMessageLengths from the 32 bytes of entry 5 (low byte first); VoiceMessageCount := the
// number of lengths that are not 0.
void SetVoiceMessageLengths(Configuration& c, const uint8_t* bytes);

// Names the sub-events each loop uses after the loop and its interval texts. Reading runs it
// once more after the setup information has restored those texts.
void NameLoopSubEvents(Configuration& c);

// A run of bytes of the general block's Params, or of a small array of the configuration,
// copied one to one.
template <int Entry, int FirstParam, int Count>
Pieces EncodeParams(const EncodeContext& x) {
  AreaPiece p{Entry, std::vector<uint8_t>(Count)};
  for (int i = 0; i < Count; ++i) p.Bytes[size_t(i)] = x.Config.General.Params(FirstParam + i);
  return {p};
}
template <int Entry, int FirstParam, int Count>
void DecodeParams(DecodeContext& x) {
  ImageCursor a = x.Area(Entry);
  for (int i = 0; i < Count; ++i) x.Config.General.Params(FirstParam + i) = a.Next();
}
template <int Entry, std::array<uint8_t, 8> Configuration::*Member>
Pieces EncodeArray(const EncodeContext& x) {
  const auto& array = x.Config.*Member;
  return {AreaPiece{Entry, std::vector<uint8_t>(array.begin(), array.end())}};
}
template <int Entry, std::array<uint8_t, 8> Configuration::*Member>
void DecodeArray(DecodeContext& x) {
  ImageCursor a = x.Area(Entry);
  for (uint8_t& b : x.Config.*Member) b = a.Next();
}

// Windows-1251 form of a literal written in UTF-8 in this source.
std::string Cp(const char* utf8);

}  // namespace zv::area
