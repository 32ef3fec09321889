#pragma once
// The one configuration of a Вирел-2 device, as the editors, the settings file and the device
// image see it. Record bodies keep the byte layouts of the file and the device; the accessors
// give the fields their names. Texts are Windows-1251 bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/byte_order.h"
#include "model/editor_marks.h"

namespace zv {

constexpr int kLoopCount = 4;
constexpr int kMaxDestinations = 8;
constexpr int kRelayCount = 3;
constexpr int kRelayNodes = 5;  // nodes 0..3 = loops 1..4, node 4 = "Общие"
constexpr int kVoiceMessages = 16;
constexpr int kParamCount = 88;
constexpr int kGeneralSize = 108;
constexpr int kParamsOffset = 20;

// Params elements by name (element k of Params is byte 20 + k of the general block).
namespace param {
constexpr int AllDestinationsRemoved = 0;
constexpr int VoiceRepeatTable = 1;  // 16 elements
constexpr int VoiceMessageCount = 17;
constexpr int LoopFlags = 50;  // + loop
constexpr int LoopGroups = 54;
constexpr int LoopMainSlot = 58;
constexpr int LoopSubSlot = 62;
constexpr int LoopReactionTime = 66;
constexpr int LoopArmDelay = 70;
constexpr int LoopDisarmDelay = 74;
constexpr int LoopIntervalTable = 78;
constexpr int RelayContact = 82;  // + relay
}  // namespace param

// The 108-byte general block with fixed offsets.
struct GeneralSettings {
  std::array<uint8_t, kGeneralSize> Bytes{};

  uint8_t& Test1Period() { return Bytes[0]; }
  uint8_t Test1Period() const { return Bytes[0]; }
  uint8_t& Test2Period() { return Bytes[8]; }
  uint8_t Test2Period() const { return Bytes[8]; }
  uint8_t& LineCheckPeriod() { return Bytes[9]; }
  uint8_t LineCheckPeriod() const { return Bytes[9]; }
  uint8_t& PriorityDialTime() { return Bytes[10]; }
  uint8_t PriorityDialTime() const { return Bytes[10]; }
  uint8_t& LineDialDelay() { return Bytes[11]; }
  uint8_t LineDialDelay() const { return Bytes[11]; }
  uint8_t& LineFlags() { return Bytes[12]; }
  uint8_t LineFlags() const { return Bytes[12]; }
  uint8_t& ServiceFlags() { return Bytes[13]; }
  uint8_t ServiceFlags() const { return Bytes[13]; }
  int32_t OperatorProfile() const { return int32_t(GetLe32(&Bytes[16])); }
  void SetOperatorProfile(int32_t v) { SetLe32(&Bytes[16], uint32_t(v)); }
  uint8_t& Params(int k) { return Bytes[kParamsOffset + k]; }
  uint8_t Params(int k) const { return Bytes[kParamsOffset + k]; }
  uint8_t* ParamsData() { return &Bytes[kParamsOffset]; }
};

// The common record shape: 18 signed 32-bit words and a text.
struct NamedBlock {
  static constexpr int kWords = 18;
  static constexpr int kBodySize = kWords * 4;
  std::array<int32_t, kWords> Words{};
  std::string Name;

  bool operator==(const NamedBlock&) const = default;
};

// Each record names the word of each field (kCount, kDay, ...): the accessors, the device
// areas and the command-line tool's JSON use these constants instead of bare word numbers.
#define ZV_WORD(Name, index)                            \
  static constexpr int k##Name = index;                 \
  int32_t& Name() { return Words[k##Name]; }            \
  int32_t Name() const { return Words[k##Name]; }

struct IntervalTableRec : NamedBlock {
  static constexpr int kMaxIntervals = 8;
  static constexpr int kFirstInterval = 2;  // interval n: Low at word 2 + 2n, Width at 3 + 2n
  ZV_WORD(Kind, 0)
  ZV_WORD(Count, 1)
  int32_t& Low(int n) { return Words[kFirstInterval + 2 * n]; }
  int32_t Low(int n) const { return Words[kFirstInterval + 2 * n]; }
  int32_t& Width(int n) { return Words[kFirstInterval + 1 + 2 * n]; }
  int32_t Width(int n) const { return Words[kFirstInterval + 1 + 2 * n]; }
};

struct ReactionRec : NamedBlock {
  static constexpr int kFirstStep = 2;
  static constexpr int kMaxSteps = kWords - kFirstStep;
  ZV_WORD(StepCount, 1)
  int32_t& Step(int i) { return Words[kFirstStep + i]; }  // i from 0
  int32_t Step(int i) const { return Words[kFirstStep + i]; }
};

struct EventRec : NamedBlock {
  ZV_WORD(Flags, 1)
  ZV_WORD(Code, 2)
  ZV_WORD(Section, 3)
  ZV_WORD(Zone, 4)
  ZV_WORD(SmsNew, 5)
  ZV_WORD(SmsRestore, 6)
  ZV_WORD(VoiceRestore, 7)
  ZV_WORD(VoiceNew, 8)
  ZV_WORD(DestMask, 9)
};

struct SmsStringRec : NamedBlock {};  // the name holds the template text

struct UserRec : NamedBlock {  // the name holds the password
  static constexpr int kKeyBytes = 6;
  static constexpr int kFirstKeyByte = 4;
  ZV_WORD(UserNumber, 1)
  ZV_WORD(UserFlags, 2)
  ZV_WORD(KeyPresent, 3)
  int32_t& KeyByte(int i) { return Words[kFirstKeyByte + i]; }  // i 0..5
  int32_t KeyByte(int i) const { return Words[kFirstKeyByte + i]; }
  ZV_WORD(Reserved, 10)  // shown in front of the key code
  // A password the device holds that is no digits: 0x01 followed by its three bytes (0 when
  // none), kept so that programming writes it back unchanged.
  ZV_WORD(KeptPassword, 11)
};

struct RemoteCtrlRec : NamedBlock {  // the name holds the command's password
  ZV_WORD(PhoneMask, 1)
};

struct TimeEventRec : NamedBlock {
  ZV_WORD(Day, 1)
  ZV_WORD(Hour, 2)
  ZV_WORD(Minute, 3)
  ZV_WORD(TargetEvent, 4)
};

struct CodeDefineRec : NamedBlock {  // the name holds the text that the code stands for
  ZV_WORD(Code, 1)                   // 151..255
};

struct PhoneRec {
  static constexpr int kBodySize = 12;
  std::array<uint8_t, kBodySize> Body{};
  std::string Name, Dial, GsmPrefix, LinePrefix;

  int32_t AutoNo() const { return int32_t(GetLe32(&Body[0])); }
  void SetAutoNo(int32_t v) { SetLe32(&Body[0], uint32_t(v)); }
  uint32_t Formats() const { return GetLe32(&Body[4]); }
  void SetFormats(uint32_t v) { SetLe32(&Body[4], v); }
  uint8_t& PhoneFlags() { return Body[8]; }
  uint8_t PhoneFlags() const { return Body[8]; }

  bool operator==(const PhoneRec&) const = default;
};

struct DestinationRec {
  static constexpr int kBodySize = 16;
  std::array<uint8_t, kBodySize> Body{};
  std::string Name;
  std::vector<PhoneRec> Phones;

  int32_t AutoNo() const { return int32_t(GetLe32(&Body[0])); }
  void SetAutoNo(int32_t v) { SetLe32(&Body[0], uint32_t(v)); }
  int32_t DeliveryLimit() const { return int32_t(GetLe32(&Body[4])); }
  void SetDeliveryLimit(int32_t v) { SetLe32(&Body[4], uint32_t(v)); }
  int32_t ConfirmWait() const { return int32_t(GetLe32(&Body[8])); }
  void SetConfirmWait(int32_t v) { SetLe32(&Body[8], uint32_t(v)); }
  uint8_t& DestFlags() { return Body[12]; }
  uint8_t DestFlags() const { return Body[12]; }

  bool operator==(const DestinationRec&) const = default;
};

struct RelayItemRec {
  static constexpr int kBodySize = 16;
  std::array<int32_t, 4> Words{};  // word 0 reserved

  ZV_WORD(EventType, 1)
  ZV_WORD(Reaction, 2)
  ZV_WORD(Priority, 3)

  bool operator==(const RelayItemRec&) const = default;
};
#undef ZV_WORD

// One interval table's names and code texts; kind 0 control, 1 guard, 2 fire.
struct IntervalTextRec {
  static constexpr int kKinds = 3;
  int32_t Flags = 0;
  std::string Description;
  std::array<std::array<std::string, kKinds>, IntervalTableRec::kMaxIntervals> Names;
  std::array<std::array<std::string, kKinds>, IntervalTableRec::kMaxIntervals> Codes;

  bool operator==(const IntervalTextRec&) const = default;
};

// An entry of the defaults file shown beside a list but not saved with it.
struct NamedEntry {
  std::string Name;
  std::string Form;
  int Number = 0;
};

// CurrentFileName of a configuration read from a device.
inline constexpr const char* kReadFileName = "Read";

struct Configuration {
  GeneralSettings General;
  std::string OwnNumber, SmsCenterNumber, BalanceOutNumber, BalanceInNumber;
  std::array<std::string, 8> WorkPhones;
  std::string UssdForwardNumber;
  std::string PinCode, AccessPassword, DeviceAddress;
  std::string ConfigStamp;

  std::vector<DestinationRec> DestinationList;
  std::vector<IntervalTableRec> IntervalTableList;
  std::vector<IntervalTextRec> IntervalTextList;
  std::array<std::vector<RelayItemRec>, kRelayCount * kRelayNodes> RelayItemLists;  // 5 r + n
  std::vector<ReactionRec> ReactionList;
  std::vector<EventRec> EventList;
  std::vector<SmsStringRec> SmsProfileList, SmsSubstringList, SmsMessageList;
  std::vector<UserRec> UserRecList;
  std::vector<RemoteCtrlRec> RemoteCommandList, PhoneParamList;
  std::vector<TimeEventRec> TimeEventList;

  std::array<uint8_t, 8> RemoteCtrlModes{};
  std::array<uint8_t, 8> LoopOptions{};
  std::array<uint8_t, 3> RelayOptions{};
  uint8_t IndicationFlags = 255;
  std::array<uint16_t, kVoiceMessages> VoiceMessageLengths{};
  std::array<uint8_t, 2> DeviceSoftwareVersion{};

  // Not saved: runtime values taken from the defaults file, and editor state that
  // SetDefaults resets.
  std::string CurrentFileName = "default";
  std::vector<CodeDefineRec> CodeDefineList;
  std::array<std::string, kVoiceMessages> VoiceMessageNames;
  int RemoteCommandCount = 0, PhoneParamCount = 0, GeneralEventCount = 0;
  std::vector<NamedEntry> OperatorProfiles;        // "Другой" (0) first
  std::vector<NamedEntry> RemoteCommandEntries;    // names and forms of "Command"
  std::vector<NamedEntry> PhoneParamEntries;       // names and forms of "Control"
  EditorMarks Marks;
  bool ConfirmDestDialog = true;

  std::vector<RelayItemRec>& RelayItems(int relay, int node) {
    return RelayItemLists[kRelayNodes * relay + node];
  }
  const std::vector<RelayItemRec>& RelayItems(int relay, int node) const {
    return RelayItemLists[kRelayNodes * relay + node];
  }
};

// List operations shared by all editors; records are identified by position.
template <class T>
void MoveRecord(std::vector<T>& list, size_t from, size_t to) {
  if (from >= list.size() || to >= list.size() || from == to) return;
  if (from < to)
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  else
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

}  // namespace zv
