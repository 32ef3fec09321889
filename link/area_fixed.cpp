// Areas whose address the device fixes: PIN, general parameters, voice, destination options,
// loop parameters, phone numbers and remote commands.
#include <algorithm>

#include "link/area_codecs.h"
#include "link/device_image.h"
#include "link/dial_string.h"
#include "model/text_1251.h"

namespace zv::area {
namespace {

// Returns a copy of the general settings, from which each getter below reads one value.
GeneralSettings General(const EncodeContext& x) { return x.Config.General; }

// One byte of a fixed layout: how it is written and, when it is read back, how.
struct ByteField {
  // Builds the byte from the configuration, the gains or a fixed value.
  uint8_t (*Get)(const EncodeContext&);
  // Takes the byte read back; fields without it still use up their byte, so the positions stay
  // aligned.
  void (*Set)(DecodeContext&, uint8_t);  // nullptr: written only
};

// A fixed byte that reading ignores, because its field has no Set.
template <uint8_t Value>
uint8_t Constant(const EncodeContext&) {
  return Value;
}

template <size_t I>
uint8_t PhoneMaskOf(const EncodeContext& x) {
  const auto& list = x.Config.PhoneParamList;
  // A mask index beyond PhoneParamList writes 0, and SetPhoneMask then ignores that byte.
  return I < list.size() ? uint8_t(list[I].PhoneMask()) : 0;
}
template <size_t I>
void SetPhoneMask(DecodeContext& x, uint8_t v) {
  auto& list = x.Config.PhoneParamList;
  if (I < list.size()) list[I].PhoneMask() = v;
}

// Digits i and i + 1 of DeviceAddress packed high nibble first; a missing or non-digit
// character counts as "0".
template <size_t I>
uint8_t AddressDigits(const EncodeContext& x) {
  auto digit = [&](size_t i) -> uint8_t {
    const std::string& a = x.Config.DeviceAddress;
    return i < a.size() && a[i] >= '0' && a[i] <= '9' ? uint8_t(a[i] - '0') : 0;
  };
  // For example, address "1234" gives 0x12 for I = 0 and 0x34 for I = 2; the general table writes
  // the I = 2 pair first.
  return uint8_t(digit(I) << 4 | digit(I + 1));
}
template <size_t I>
void SetAddressDigits(DecodeContext& x, uint8_t v) {
  std::string& a = x.Config.DeviceAddress;
  // Pads a short address with '0' and cuts a longer one to four characters before the pair is
  // stored, so "" becomes "0000".
  a.resize(4, '0');
  // A nibble above 9 has no digit and becomes '0': 0x3A gives "30".
  auto digit = [](int n) { return n <= 9 ? char('0' + n) : '0'; };
  a[I] = digit(v >> 4);
  a[I + 1] = digit(v & 0xF);
}

// Entry 4, 28 bytes.
const ByteField kGeneralFields[] = {
    {Constant<0>, nullptr},
    {[](const EncodeContext& x) { return General(x).LineFlags(); },
     [](DecodeContext& x, uint8_t v) { x.Config.General.LineFlags() = v; }},
    {[](const EncodeContext& x) {
       uint8_t f = General(x).ServiceFlags();
       // Whenever 0x10 is set, 0x20 is written too, so 0x10 goes out as 0x30.
       return uint8_t(f & 0x10 ? f | 0x20 : f);
     },
     [](DecodeContext& x, uint8_t v) {
       // Reading reverses that, so 0x30 comes back as 0x10, as it was before writing.
       if (v & 0x10) v &= uint8_t(~0x20);
       // Devices below level 14 have 0x40 cleared when read.
       if (x.Info.Level < 14) v &= uint8_t(~0x40);
       x.Config.General.ServiceFlags() = v;
     }},
    {[](const EncodeContext& x) { return General(x).PriorityDialTime(); },
     [](DecodeContext& x, uint8_t v) { x.Config.General.PriorityDialTime() = v; }},
    {[](const EncodeContext& x) { return General(x).LineCheckPeriod(); },
     [](DecodeContext& x, uint8_t v) { x.Config.General.LineCheckPeriod() = v; }},
    {AddressDigits<2>, SetAddressDigits<2>},
    {AddressDigits<0>, SetAddressDigits<0>},
    {[](const EncodeContext& x) { return General(x).LineDialDelay(); },
     [](DecodeContext& x, uint8_t v) { x.Config.General.LineDialDelay() = v; }},
    {[](const EncodeContext& x) { return x.Config.General.Params(param::VoiceMessageCount); },
     [](DecodeContext& x, uint8_t v) { x.Config.General.Params(param::VoiceMessageCount) = v; }},
    {[](const EncodeContext& x) { return x.Config.IndicationFlags; },
     [](DecodeContext& x, uint8_t v) { x.Config.IndicationFlags = v; }},
    {Constant<0x0A>, nullptr},
    {PhoneMaskOf<0>, SetPhoneMask<0>},
    {PhoneMaskOf<1>, SetPhoneMask<1>},
    {PhoneMaskOf<2>, SetPhoneMask<2>},
    {PhoneMaskOf<3>, SetPhoneMask<3>},
    {PhoneMaskOf<4>, SetPhoneMask<4>},
    {Constant<0xFF>, nullptr},
    {Constant<30>, nullptr},
    {[](const EncodeContext& x) { return x.Gains.Edit28; }, nullptr},
    {[](const EncodeContext& x) { return x.Gains.Edit29; }, nullptr},
    {[](const EncodeContext& x) { return x.Gains.Edit21; },
     [](DecodeContext& x, uint8_t v) { x.Gains.Edit21 = v; }},
    {[](const EncodeContext& x) { return x.Gains.Edit24; },
     [](DecodeContext& x, uint8_t v) { x.Gains.Edit24 = v; }},
    {Constant<30>, nullptr},
    {Constant<31>, nullptr},
    {Constant<0x40>, nullptr},
    {Constant<0xFF>, nullptr},
    {PhoneMaskOf<5>, SetPhoneMask<5>},
    {[](const EncodeContext& x) {
       const auto& r = x.Config.RelayOptions;
       // Option 0 goes in the high nibble and option 1 in the low nibble: options 2 and 5 give
       // 0x25.
       return uint8_t(((r[0] * 16) & 0xF0) + (r[1] & 0x0F));
     },
     [](DecodeContext& x, uint8_t v) {
       // Unpacks the nibbles in the same order, so 0x25 gives back 2 and 5.
       x.Config.RelayOptions[0] = v >> 4;
       x.Config.RelayOptions[1] = v & 0x0F;
     }},
};
// Encoding and decoding walk this same table, so byte i always means the same field in both
// directions.
static_assert(std::size(kGeneralFields) == 28);

constexpr int kPhoneNumbersEntry = 25;
// The area spans bytes 0..111, and the last dial string starts at 104.
constexpr size_t kPhoneNumbersSize = 112;
// The text form of the incoming balance number takes bytes 88..102, so its mark at 103 lies just
// past the text.
constexpr size_t kBalanceInOffset = 88, kBalanceInTextMark = 103;
constexpr size_t kBalanceInTextMax = 15;

bool IsBalanceDialString(const std::string& s) {
  // Only a non-empty string shorter than 15 characters made entirely of dial characters is packed
  // as digits; anything else is stored as text.
  return !s.empty() && s.size() < kBalanceInTextMax && std::all_of(s.begin(), s.end(), IsDialCharacter);
}

// Bit 0 picks the mask, and neither mask changes bit 0, so the function undoes itself: 0x01
// becomes 0xC5, and 0xC5 becomes 0x01 again.
uint8_t LoopFlagsCode(uint8_t v) { return v & 1 ? v ^ 0xC4 : v ^ 0xA4; }

// The number of remote commands this device level takes.
size_t RemoteCommandCount(const Configuration& c, const DeviceInfo& info) {
  size_t n = c.RemoteCommandList.size();
  // Level 12 takes two commands fewer than the list holds, and none when the list has fewer than
  // two.
  if (info.Level == 12) n = n >= 2 ? n - 2 : 0;
  return n;
}

}  // namespace

std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

Pieces EncodePin(const EncodeContext& x) {
  // Five zero bytes; the PIN is copied only when it has exactly four characters, otherwise the
  // area stays all zero.
  AreaPiece p{entry::PinCode, std::vector<uint8_t>(5, 0)};
  if (x.Config.PinCode.size() == 4) std::copy_n(x.Config.PinCode.begin(), 4, p.Bytes.begin());
  return {p};
}
void DecodePin(DecodeContext& x) {
  ImageCursor a = x.Area(entry::PinCode);
  const uint8_t* b = a.Take(4);
  x.Config.PinCode.clear();
  // Reading stops at the first zero byte, and a zero first byte gives an empty PIN.
  for (int i = 0; i < 4 && b[0] != 0 && b[i] != 0; ++i) x.Config.PinCode += char(b[i]);
}

Pieces EncodeGeneral(const EncodeContext& x) {
  AreaPiece p{4, {}};
  // Bytes are appended in table order, giving the 28 bytes that the static_assert checks.
  for (const ByteField& f : kGeneralFields) p.Bytes.push_back(f.Get(x));
  return {p};
}
void DecodeGeneral(DecodeContext& x) {
  ImageCursor a = x.Area(4);
  for (const ByteField& f : kGeneralFields) {
    uint8_t v = a.Next();
    // The byte is consumed before the check, so fields without Set keep later fields at their
    // positions.
    if (f.Set) f.Set(x, v);
  }
}

Pieces EncodeVoiceLengths(const EncodeContext& x) {
  AreaPiece p{entry::VoiceMessageLengths, std::vector<uint8_t>(2 * kVoiceMessages)};
  // Each length takes two bytes, low byte first.
  for (int i = 0; i < kVoiceMessages; ++i) SetLe16(&p.Bytes[size_t(2 * i)], x.Config.VoiceMessageLengths[size_t(i)]);
  return {p};
}
void SetVoiceMessageLengths(Configuration& c, const uint8_t* bytes) {
  int count = 0;
  for (int i = 0; i < kVoiceMessages; ++i) {
    c.VoiceMessageLengths[size_t(i)] = GetLe16(bytes + 2 * i);
    // Only non-zero lengths are counted, wherever they stand: lengths 120, 0, 45 give a count of
    // 2.
    count += c.VoiceMessageLengths[size_t(i)] != 0;
  }
  c.General.Params(param::VoiceMessageCount) = uint8_t(count);
}
void DecodeVoiceLengths(DecodeContext& x) {
  ImageCursor a = x.Area(entry::VoiceMessageLengths);
  SetVoiceMessageLengths(x.Config, a.Take(2 * kVoiceMessages));
}

Pieces EncodeDestinationOptions(const EncodeContext& x) {
  AreaPiece flags{28, std::vector<uint8_t>(2 * kMaxDestinations)};
  AreaPiece limits{29, std::vector<uint8_t>(kMaxDestinations)};
  const auto& list = x.Config.DestinationList;
  for (size_t d = 0; d < kMaxDestinations; ++d) {
    bool present = d < list.size();
    // Each destination takes two bytes in area 28 and one in area 29, and slots beyond the list
    // get fixed default values.
    flags.Bytes[2 * d] = present ? list[d].DestFlags() : 0x89;
    flags.Bytes[2 * d + 1] = present ? uint8_t(list[d].ConfirmWait()) : 30;
    limits.Bytes[d] = present ? uint8_t(list[d].DeliveryLimit()) : 1;
  }
  return {flags, limits};
}
void DecodeDestinationOptions(DecodeContext& x) {
  ImageCursor flags = x.Area(28), limits = x.Area(29);
  auto& list = x.Config.DestinationList;
  // Only destinations already in the list are updated; this never adds any.
  for (size_t d = 0; d < list.size() && d < kMaxDestinations; ++d) {
    list[d].DestFlags() = flags.Peek(2 * d);
    list[d].SetConfirmWait(flags.Peek(2 * d + 1));
    list[d].SetDeliveryLimit(limits.Peek(d));
  }
}

Pieces EncodeTestPeriods(const EncodeContext& x) {
  GeneralSettings g = General(x);
  return {AreaPiece{30, {g.Test1Period(), g.Test2Period()}}};
}
void DecodeTestPeriods(DecodeContext& x) {
  ImageCursor a = x.Area(30);
  x.Config.General.Test1Period() = a.Next();
  x.Config.General.Test2Period() = a.Next();
}

Pieces EncodeLoopFlags(const EncodeContext& x) {
  AreaPiece p{11, {}};
  for (int k = 0; k < kLoopCount; ++k) p.Bytes.push_back(LoopFlagsCode(x.Config.General.Params(param::LoopFlags + k)));
  return {p};
}
void DecodeLoopFlags(DecodeContext& x) {
  ImageCursor a = x.Area(11);
  for (int k = 0; k < kLoopCount; ++k) x.Config.General.Params(param::LoopFlags + k) = LoopFlagsCode(a.Next());
}

Pieces EncodeLoopGroups(const EncodeContext& x) {
  const GeneralSettings& g = x.Config.General;
  auto pair = [&](int k) {
    // Two loops share a byte, the first in the high nibble: groups 3 and 1 give 0x31. pair(0) and
    // pair(2) write the two bytes.
    return uint8_t(((g.Params(param::LoopGroups + k) * 16) & 0xF0) + (g.Params(param::LoopGroups + k + 1) & 0x0F));
  };
  return {AreaPiece{12, {pair(0), pair(2)}}};
}
void DecodeLoopGroups(DecodeContext& x) {
  ImageCursor a = x.Area(12);
  for (int k = 0; k < kLoopCount; k += 2) {
    uint8_t v = a.Next();
    // Unpacks each byte into loops k and k + 1, high nibble first.
    x.Config.General.Params(param::LoopGroups + k) = v >> 4;
    x.Config.General.Params(param::LoopGroups + k + 1) = v & 0x0F;
  }
}

Pieces EncodePhoneNumbers(const EncodeContext& x) {
  const Configuration& c = x.Config;
  AreaPiece p{kPhoneNumbersEntry, std::vector<uint8_t>(kPhoneNumbersSize)};
  uint8_t* b = p.Bytes.data();
  // Work phones take eight bytes each from offset 0, ahead of the fixed offsets 64, 72 and 80.
  for (size_t i = 0; i < c.WorkPhones.size(); ++i) PackDialString(c.WorkPhones[i], b + 8 * i, 8);
  PackDialString(c.OwnNumber, b + 64, 8);
  PackDialString(c.SmsCenterNumber, b + 72, 8);
  PackDialString(c.BalanceOutNumber, b + 80, 8);
  if (IsBalanceDialString(c.BalanceInNumber)) {
    // The dial form takes 16 bytes, 88..103.
    PackDialString(c.BalanceInNumber, b + kBalanceInOffset, 16);
  } else {
    size_t n = std::min(c.BalanceInNumber.size(), kBalanceInTextMax);
    // The text form copies at most 15 bytes; the unused ones stay zero and end the text.
    std::copy_n(c.BalanceInNumber.begin(), n, b + kBalanceInOffset);
    b[kBalanceInTextMark] = 0x0F;
  }
  // The last eight bytes, 104..111.
  PackDialString(c.UssdForwardNumber, b + 104, 8);
  return {p};
}
void DecodePhoneNumbers(DecodeContext& x) {
  Configuration& c = x.Config;
  ImageCursor a = x.Area(kPhoneNumbersEntry);
  const uint8_t* b = a.Take(kPhoneNumbersSize);
  for (size_t i = 0; i < c.WorkPhones.size(); ++i) c.WorkPhones[i] = UnpackDialString(b + 8 * i, 8, 0);
  c.OwnNumber = UnpackDialString(b + 64, 8, 0);
  c.SmsCenterNumber = UnpackDialString(b + 72, 8, 0);
  c.BalanceOutNumber = UnpackDialString(b + 80, 8, 0);
  // The 0x0F mark at byte 103 selects the text form; any other value is read as a dial string.
  if (b[kBalanceInTextMark] == 0x0F) {
    // The text form holds at most 15 characters; byte 103 is its mark, not a character.
    const char* text = reinterpret_cast<const char*>(b + kBalanceInOffset);
    // The text ends at the first zero byte, or after 15 bytes.
    c.BalanceInNumber.assign(text, std::find(text, text + kBalanceInTextMax, '\0'));
  } else {
    // The dial form is unpacked from eight bytes.
    c.BalanceInNumber = UnpackDialString(b + kBalanceInOffset, 8, 0);
  }
  c.UssdForwardNumber = UnpackDialString(b + 104, 8, 0);
}

Pieces EncodeRemoteCommands(const EncodeContext& x) {
  AreaPiece p{26, {}};
  const auto& list = x.Config.RemoteCommandList;
  size_t count = RemoteCommandCount(x.Config, x.Info);
  for (size_t i = 0; i < count; ++i) {
    // Each entry holds its 1-based number, the phone mask, the name bytes, 0xFF padding up to four
    // name bytes, and a 0 terminator. For example, name "AB" gives number, mask, 'A', 'B', FF, FF,
    // 00.
    p.Bytes.push_back(uint8_t(i + 1));
    p.Bytes.push_back(uint8_t(list[i].PhoneMask()));
    size_t written = 0;
    for (char ch : list[i].Name) {
      if (ch == '\0') continue;  // would end the entry early
      p.Bytes.push_back(uint8_t(ch));
      ++written;
    }
    for (; written < 4; ++written) p.Bytes.push_back(0xFF);
    p.Bytes.push_back(0);
  }
  // An extra 0 where the next entry's number would stand ends the list.
  p.Bytes.push_back(0);
  return {p};
}
void DecodeRemoteCommands(DecodeContext& x) {
  auto& list = x.Config.RemoteCommandList;
  for (RemoteCtrlRec& r : list) {
    // Every command is cleared first, so those not read back are left empty.
    r.PhoneMask() = 0;
    r.Name.clear();
  }
  ImageCursor a = x.Area(26);
  size_t count = RemoteCommandCount(x.Config, x.Info);
  bool ended = a.Peek() == 0;  // no commands were written
  for (size_t i = 0; i < count && !ended; ++i) {
    // Skips the entry's number; commands are placed by their order, not by that byte.
    a.Skip(1);
    list[i].PhoneMask() = a.Next();
    for (uint8_t b = a.Next(); b != 0; b = a.Next())
      if (b != 0xFF) list[i].Name += char(b);
    // A 0 after an entry's terminator is the list's end mark.
    ended = a.Peek() == 0;
  }
}

}  // namespace zv::area
