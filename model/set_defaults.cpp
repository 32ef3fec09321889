#include "model/set_defaults.h"

#include "model/code_text.h"
#include "model/default_sms.h"
#include "model/loop_events.h"
#include "model/text_1251.h"

namespace zv {
namespace {

constexpr int kUndefinedEventsPerLoop = 4;

void ResetGeneral(GeneralSettings& g) {
  g.Test1Period() = 0;
  g.Test2Period() = 0;
  g.LineCheckPeriod() = 30;
  g.PriorityDialTime() = 8;
  g.LineDialDelay() = 2;
  g.LineFlags() = 3;
  g.ServiceFlags() = 0x40;
  g.SetOperatorProfile(0);
}

void ResetLoopParams(GeneralSettings& g) {
  static constexpr uint8_t kArmDelay[kLoopCount] = {15, 15, 8, 8};
  static constexpr uint8_t kDisarmDelay[kLoopCount] = {30, 30, 8, 8};
  for (int k = 0; k < kLoopCount; ++k) {
    g.Params(param::LoopFlags + k) = 24;
    g.Params(param::LoopGroups + k) = 0;
    g.Params(param::LoopMainSlot + k) = 0;
    g.Params(param::LoopReactionTime + k) = 6;
    g.Params(param::LoopArmDelay + k) = kArmDelay[k];
    g.Params(param::LoopDisarmDelay + k) = kDisarmDelay[k];
    g.Params(param::LoopIntervalTable + k) = 2;
  }
  g.Params(param::VoiceMessageCount) = 0;
}

UserRec EngineerUser() {
  UserRec user;
  user.UserNumber() = 32;
  user.UserFlags() = 128;
  return user;
}

}  // namespace

void SetDefaults(Configuration& c, const DefaultsFile& defaults) {
  // 1. File identity; the window updates its title afterwards.
  c.ConfigStamp.clear();
  c.CurrentFileName = "default";
  // 2. Editor state.
  c.Marks = EditorMarks{};
  c.ConfirmDestDialog = true;
  // 3. Access texts; the password default comes from the defaults file.
  c.PinCode.clear();
  c.AccessPassword = defaults.DefaultAccessPassword();
  c.DeviceAddress = "0000";
  // 4. General block.
  ResetGeneral(c.General);
  // 5. Numbers.
  c.OwnNumber.clear();
  c.SmsCenterNumber.clear();
  c.BalanceOutNumber.clear();
  c.BalanceInNumber.clear();
  c.DeviceSoftwareVersion = {0, 0};
  for (auto& phone : c.WorkPhones) phone.clear();
  c.UssdForwardNumber.clear();
  // 6. Per-loop parameters.
  ResetLoopParams(c.General);
  // 7. Voice messages.
  c.VoiceMessageLengths.fill(0);
  for (int i = 0; i < kVoiceMessages; ++i)
    c.VoiceMessageNames[i] = Utf8ToCp1251("Сообщение ") + std::to_string(i + 1);
  // 8. Users: the engineer only.
  c.UserRecList.clear();
  c.UserRecList.push_back(EngineerUser());
  // 9. Small arrays; RelayOptions[2] is left as it is.
  c.RemoteCtrlModes.fill(128);
  c.LoopOptions.fill(0);
  c.RelayOptions[0] = 0;
  c.RelayOptions[1] = 0;
  c.IndicationFlags = 255;
  // 10. Operator profiles.
  c.OperatorProfiles = defaults.LoadOperatorProfiles();
  // 11. Interval tables: entry 0, then the file's tables.
  defaults.LoadIntervalTables(c);
  // 12. Reactions.
  defaults.LoadReactions(c);
  // 13. Voice repeat table; removing every destination sets element 0.
  for (int i = 1; i <= 16; ++i) c.General.Params(param::VoiceRepeatTable + i - 1) = uint8_t(10 * i);
  c.DestinationList.clear();
  c.General.Params(param::AllDestinationsRemoved) = 1;
  // 14. Relays.
  for (int r = 0; r < kRelayCount; ++r) c.General.Params(param::RelayContact + r) = 0;
  for (auto& list : c.RelayItemLists) list.clear();
  // 15. Events: the template events, then four undefined events per loop.
  c.EventList.clear();
  const int t = defaults.LoadTemplateEvents(c);
  const std::string undefinedName = Utf8ToCp1251("событие не определено");
  for (int i = 0; i < kLoopCount * kUndefinedEventsPerLoop; ++i) {
    EventRec event;
    event.Name = undefinedName;
    ParseCodeText(event, kBlankEventCode);
    c.EventList.push_back(event);
  }
  for (int k = 0; k < kLoopCount; ++k) {
    const int slot = t + kUndefinedEventsPerLoop * k;
    c.General.Params(param::LoopMainSlot + k) = uint8_t(slot);
    c.General.Params(param::LoopSubSlot + k) = uint8_t(slot + 1);
  }
  for (int k = 0; k < kLoopCount; ++k) {
    RefillLoopMainEvent(c, k);
    RefillLoopEvents(c, k);
  }
  // 16. Defined codes and SMS templates, as "Загрузить Sms по умолчанию" loads them.
  LoadDefaultSms(c, defaults);
  // 17. Remote-control entries and their counts.
  defaults.LoadRemoteEntries(c);
  // A new configuration has no time events: the previous one's must not be programmed.
  c.TimeEventList.clear();
}

}  // namespace zv
