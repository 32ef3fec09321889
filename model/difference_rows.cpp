/*
 * Lists every value the editor's pages show for a configuration, for the editor's side and for the
 * device's side, and turns the two lists into rows of differences. Lister walks the pages in tab
 * order. It records each value with its page, an item key that identifies the record independently
 * of its displayed name, and a field label or id. DifferenceRows matches values by item key and
 * field and adds one row for each item found on only one side. It adds one row for each field
 * whose text differs or which is missing on one side, and skips every value tied to a loop whose
 * kind differs. DifferenceRowsTsv writes the rows as tab-separated text.
 */
#include "model/difference_rows.h"

#include <algorithm>
#include <map>
#include <set>

#include "model/destination_rules.h"
#include "model/event_layout.h"
#include "model/event_routing.h"
#include "model/event_table.h"
#include "model/interval_match.h"
#include "model/loop_events.h"
#include "model/loop_values.h"
#include "model/page_texts.h"
#include "model/period.h"
#include "model/phone_rules.h"
#include "model/relay_items.h"
#include "model/remote_rules.h"
#include "model/sms_template.h"
#include "model/text_1251.h"
#include "model/time_events.h"
#include "model/user_rules.h"
#include "model/voice_rules.h"

namespace zv {
namespace {

// Pages in tab order; the SMS texts of "Настройки → Редактор Sms сообщений" follow them.
enum Page { kGeneral, kDestinations, kLoops, kRelays, kEvents, kReports, kUsers, kVoice,
            // kPages both counts the pages and sizes kPageNames, so the enum and the names must
            // stay in the same order.
            kIndication, kRemote, kSms, kPages };
constexpr const char* kPageNames[kPages] = {"Общие",        "Адресаты",  "Шлейфы",   "Реле",
                                            "События",      "Отчёты",    "Пользователи",
                                            "Голос. сообщения", "Индикация", "Управление", "Sms"};

// One value as a page shows it. ItemKey and Field identify it on both sides; Loop is the loop
// whose kind decides it (-1 for none).
struct ShownValue {
  Page OnPage;
  std::string ItemKey, Item, Field, Value;
  int Loop = -1;
  std::string Id;  // identifies the field when its label varies (a destination's name); else Field
};

std::string YesNo(bool yes) { return yes ? "да" : "нет"; }
std::string Utf8(const std::string& cp1251) { return Cp1251ToUtf8(cp1251); }
// Secrets show as the page's password fields show them.
std::string Masked(const std::string& secret) { return std::string(secret.size(), '*'); }
// Bits are numbered from 0 at the low end.
std::string Bit(uint32_t value, int bit) { return YesNo(value & (1u << bit)); }

template <size_t N>
std::string Item(const char* const (&items)[N], int index) {
  // An index outside the array shows a placeholder instead of reading past its end.
  return index >= 0 && size_t(index) < N ? items[index] : "неподдерживаемый тип";
}

// "1, 3": the positions (from 1) of the set bits of `mask`, bit 0x80 >> i for position i + 1.
std::string Positions(uint32_t mask, int count, uint32_t first = 0x80) {
  std::string out;
  // For example, mask 0xA0 with count 8 gives "1, 3". With first set to 0x08, bit 0x08 is position
  // 1. A mask with none of the tested bits set gives "нет".
  for (int i = 0; i < count; ++i)
    if (mask & (first >> i)) out += (out.empty() ? "" : ", ") + std::to_string(i + 1);
  return out.empty() ? "нет" : out;
}

class Lister {
 public:
  explicit Lister(const Configuration& c) : c_(c) {}

  // The call order fixes the order of values within a page, and that becomes the row order. The
  // values are moved out, so each Lister gives its list once.
  std::vector<ShownValue> All() {
    General();
    Destinations();
    Loops();
    Relays();
    Events();
    Users();
    Voice();
    Indication();
    Remote();
    Sms();
    return std::move(values_);
  }

 private:
  // The id stays empty, so FieldKey matches by the field label.
  void Add(Page page, const std::string& key, const std::string& item, const std::string& field,
           const std::string& value, int loop = -1) {
    values_.push_back({page, key, item, field, value, loop, {}});
  }
  // This is used where the label is a name or text that can change between sides, so matching goes
  // by the stable id and a rename shows only as a changed label.
  void AddById(Page page, const std::string& key, const std::string& item, const std::string& id,
               const std::string& field, const std::string& value, int loop) {
    values_.push_back({page, key, item, field, value, loop, id});
  }
  uint8_t Param(int k) const { return c_.General.Params(k); }

  void General() {
    GeneralSettings g = c_.General;
    const std::string none;
    using namespace general_text;
    Add(kGeneral, none, none, kPinCode, Masked(c_.PinCode));
    Add(kGeneral, none, none, kDeviceAddress, Utf8(c_.DeviceAddress));
    std::string profile = std::to_string(g.OperatorProfile());
    // The last profile entry with the matching number wins. Without a match, the bare number is
    // shown.
    for (const NamedEntry& entry : c_.OperatorProfiles)
      if (entry.Number == g.OperatorProfile()) profile = Utf8(entry.Name);
    Add(kGeneral, none, none, "Профили", profile);
    Add(kGeneral, none, none, kOwnNumber, Utf8(c_.OwnNumber));
    Add(kGeneral, none, none, kSmsCenter, Utf8(c_.SmsCenterNumber));
    Add(kGeneral, none, none, kBalanceOut, Utf8(c_.BalanceOutNumber));
    Add(kGeneral, none, none, kBalanceIn, Utf8(c_.BalanceInNumber));
    Add(kGeneral, none, none, kTest1Period, FormatPeriodCode(g.Test1Period()));
    Add(kGeneral, none, none, kTest2Period, FormatPeriodCode(g.Test2Period()));
    Add(kGeneral, none, none, kLineCheckPeriod, FormatPeriodCode(g.LineCheckPeriod()));
    Add(kGeneral, none, none, kPriorityDialTime, FormatPeriod(g.PriorityDialTime(), PeriodUnit::Minutes));
    Add(kGeneral, none, none, kLineDialDelay, FormatPeriod(g.LineDialDelay(), PeriodUnit::Seconds));
    for (auto [caption, bit] : general_text::kLineFlags) Add(kGeneral, none, none, caption, Bit(g.LineFlags(), bit));
    for (auto [caption, bit] : general_text::kServiceFlags)
      Add(kGeneral, none, none, caption, Bit(g.ServiceFlags(), bit));
    Add(kGeneral, none, none, "Эмулировать телефонную линию", Bit(g.ServiceFlags(), 7));

    // "Дополнительные настройки": the time events, each under the event it starts.
    std::map<int, int> perEvent;
    for (const TimeEventRec& t : c_.TimeEventList) {
      // n counts time events per target event, so a second time event for event 5 is keyed
      // "time/5/2". Removing one renumbers only that event's time events.
      const int n = ++perEvent[t.TargetEvent()];
      const std::string key = "time/" + std::to_string(t.TargetEvent()) + "/" + std::to_string(n);
      Add(kGeneral, key, "Событие по времени: " + EventName(t.TargetEvent()) + " (" + std::to_string(n) + ")",
          "Время срабатывания", TimeEventText(t));
    }
  }

  std::string EventName(int event) const {
    // A target outside the event list shows an error text instead of indexing out of range.
    if (event < 0 || size_t(event) >= c_.EventList.size()) return "Ошибка: событие не определено";
    return Utf8(c_.EventList[size_t(event)].Name);
  }

  void Destinations() {
    for (size_t d = 0; d < c_.DestinationList.size(); ++d) {
      const DestinationRec& dest = c_.DestinationList[d];
      // The key is the destination's position, so a renamed destination still matches and shows as
      // a changed name.
      const std::string key = "dest/" + std::to_string(d), name = Utf8(dest.Name);
      using namespace destination_text;
      Add(kDestinations, key, name, kDestName, name);
      const uint8_t flags = dest.DestFlags();
      // The page shows the delivery mode between the SMS boxes and the availability check.
      const FlagCaption& availability = kDestFlags[std::size(kDestFlags) - 1];
      for (const FlagCaption& box : kDestFlags)
        if (&box != &availability) Add(kDestinations, key, name, box.Caption, Bit(flags, box.Bit));
      const int mode = DeliveryModeIndex(flags);
      Add(kDestinations, key, name, kDeliveryMode, Item(kDeliveryModeItems, mode));
      Add(kDestinations, key, name, availability.Caption, Bit(flags, availability.Bit));
      Add(kDestinations, key, name, kConfirmWait, ConfirmWaitText(dest.ConfirmWait()));
      Add(kDestinations, key, name, kDeliveryLimit,
          Item(kDeliveryLimitItems, DeliveryLimitIndexOf(dest.DeliveryLimit())));
      Add(kDestinations, key, name, "Телефоны поддерживают EMS соообщения", Bit(flags, 6));
      // Phones are keyed "dest/<d>/<p>" by position within their destination.
      for (size_t p = 0; p < dest.Phones.size(); ++p) Phone(key + "/" + std::to_string(p), name, dest.Phones[p]);
    }
    // The sixteen shared repeat table entries are listed under one item, "repeats".
    for (int i = 0; i < 16; ++i)
      Add(kDestinations, "repeats", "Число  повторов голосовых сообщений", std::to_string(i) + ":",
          std::to_string(Param(param::VoiceRepeatTable + i)));
  }

  void Phone(const std::string& key, const std::string& destName, const PhoneRec& p) {
    using namespace destination_text;
    const std::string item = destName + " / " + Utf8(p.Name);
    Add(kDestinations, key, item, kPhoneName, Utf8(p.Name));
    Add(kDestinations, key, item, kDial, Utf8(p.Dial));
    Add(kDestinations, key, item, kGsmPrefix, Utf8(p.GsmPrefix));
    Add(kDestinations, key, item, kLinePrefix, Utf8(p.LinePrefix));
    Add(kDestinations, key, item, kChannel, (p.PhoneFlags() & kCellularBit) ? kCellular : kWired);
    const int gsm = GsmFormatCode(p);
    Add(kDestinations, key, item, kGsmFormat,
        gsm == 2 && GsmFormatIndex(gsm) < 0 ? kGsmFormatTwo : Item(kGsmFormatItems, GsmFormatIndex(gsm)));
    Add(kDestinations, key, item, kLineFormat, Item(destination_text::kLineFormatItems, LineFormatIndex(LineFormatCode(p))));
    for (const FlagCaption& box : {kBusyDetection, kOffHookWait, kPhoneOff})
      Add(kDestinations, key, item, box.Caption, Bit(p.PhoneFlags(), box.Bit));
    // The low four bits of the phone flags select a repeat table entry, shown as the entry number
    // and its value.
    const int entry = p.PhoneFlags() & 0x0F;
    Add(kDestinations, key, item, "Число  повторов голосовых сообщений",
        std::to_string(entry) + ": " + std::to_string(entry < 16 ? Param(param::VoiceRepeatTable + entry) : 0));
  }

  void Loops() {
    static constexpr const char* kKinds[] = {"Контрольный вход", "Охранный шлейф", "Пожарный шлейф"};
    for (int k = 0; k < kLoopCount; ++k) {
      const std::string key = "loop/" + std::to_string(k), item = "Шлейф " + std::to_string(k + 1);
      using namespace loop_text;
      // The kind decides which boxes appear, so the loop's values carry k and are skipped when the
      // kinds differ. The kind row itself carries no loop, so the differing kind is still
      // reported.
      const LoopKind kind = KindOfLoop(c_, k);
      const uint8_t flags = Param(param::LoopFlags + k);
      Add(kLoops, key, item, "Тип шлейфа", kKinds[int(kind)]);
      Add(kLoops, key, item, kReactionTime, ReactionTimeText(Param(param::LoopReactionTime + k)), k);
      const int t = Param(param::LoopIntervalTable + k);
      Add(kLoops, key, item, kIntervals,
          IntervalTableExists(c_, t) ? Utf8(c_.IntervalTextList[size_t(t)].Description)
                                     : kNoTable, k);
      for (int n = 0; n < IntervalCount(c_, t); ++n) {
        const IntervalTableRec& table = c_.IntervalTableList[size_t(t)];
        // Intervals are matched by position through the id, because their label depends on the
        // kind and table. The value is low and low plus width, summed in 64 bits, so low 10 and
        // width 5 give "10,15".
        AddById(kLoops, key, item, "interval/" + std::to_string(n), Utf8(IntervalText(c_, t, kind, n, false)),
            std::to_string(table.Low(n)) + "," + std::to_string(int64_t(table.Low(n)) + table.Width(n)), k);
      }
      // LoopOptions holds two entries per loop: the latch at 2k and the rearm at 2k + 1.
      const std::string latch = LatchText(c_.LoopOptions[size_t(2 * k)], LatchKind::Latch);
      std::vector<FlagCaption> boxes;
      if (kind == LoopKind::Guard) {
        boxes.assign(std::begin(kGuardFlags), std::end(kGuardFlags));
      } else if (kind == LoopKind::Fire) {
        boxes.assign(std::begin(kFireFlags), std::end(kFireFlags));
        boxes.push_back({"Требует постановку", 7});  // the page's hidden box
      } else {
        boxes.assign(std::begin(kButtonFlags), std::end(kButtonFlags));
      }
      for (auto [caption, bit] : boxes) Add(kLoops, key, item, caption, Bit(flags, bit), k);
      if (kind == LoopKind::Guard) {
        const uint8_t groups = Param(param::LoopGroups + k);
        // The loop's own bit, 1 << (3 - k), equals 0x08 >> k, the same bit that Positions reports
        // as position k + 1.
        Add(kLoops, key, item, kDisarmDelayOn, Bit(groups, 3 - k), k);
        Add(kLoops, key, item, kArmDelay, DelayText(Param(param::LoopArmDelay + k)), k);
        Add(kLoops, key, item, kDisarmDelay, DelayText(Param(param::LoopDisarmDelay + k)), k);
        Add(kLoops, key, item, kCommonLoops, Positions(groups, kLoopCount, 0x08), k);
        Add(kLoops, key, item, kRearm, LatchText(c_.LoopOptions[size_t(2 * k + 1)], LatchKind::Rearm), k);
      }
      // Fire loops show no latch row.
      if (kind != LoopKind::Fire) Add(kLoops, key, item, kLatch, latch, k);
    }
  }

  std::string NodeName(int node) const {
    if (node == kCommonNode) return "Общие";
    return "Шлейф" + std::to_string(node + 1) + LoopKindText(KindOfLoop(c_, node));
  }

  void Relays() {
    static constexpr const char* kLimits[] = {"нет", "3 минуты", "5 минут", "7 минут", "9 минут", "12 минут", "14 минут"};
    for (int r = 0; r < kRelayCount; ++r) {
      const std::string key = "relay/" + std::to_string(r), item = "Реле " + std::to_string(r + 1);
      const uint8_t contact = Param(param::RelayContact + r);
      Add(kRelays, key, item, "Тип реле " + std::to_string(r + 1),
          contact == 1 ? "Нормально замкнутое" : contact == 0 ? "Нормально разомкнутое" : std::to_string(contact));
      // The time limit row appears only when RelayOptions has an entry for this relay.
      if (size_t(r) < c_.RelayOptions.size())
        Add(kRelays, key, item, "Ограничение времени работы", Item(kLimits, RelayTimeLimitIndex(c_.RelayOptions[size_t(r)])));
      for (int node = 0; node < kRelayNodes; ++node) {
        const int loop = node == kCommonNode ? -1 : node;
        for (const RelayItemRec& ri : c_.RelayItems(r, node)) {
          // Items are keyed by relay, node and event type, so they match regardless of their order
          // in the list.
          const std::string itemKey = key + "/" + std::to_string(node) + "/" + std::to_string(ri.EventType());
          const std::string name = item + " / " + NodeName(node) + " / " + EventTypeText(c_, node, ri.EventType());
          const int32_t reaction = ri.Reaction();
          // The low three bits of the reaction select a reaction list entry. A number beyond the
          // list is shown raw.
          const size_t which = size_t(reaction & 7);
          Add(kRelays, itemKey, name, "Тип реакции",
              which < c_.ReactionList.size() ? Utf8(c_.ReactionList[which].Name) : std::to_string(which), loop);
          Add(kRelays, itemKey, name, "Приоритет", std::to_string(ri.Priority()), loop);
          Add(kRelays, itemKey, name, "циклически", Bit(uint32_t(reaction), relay_text::kCyclic.Bit), loop);
          Add(kRelays, itemKey, name, "не проверять на стоп", Bit(uint32_t(reaction), relay_text::kNoStopCheck.Bit), loop);
        }
      }
    }
    for (size_t i = 0; i < c_.ReactionList.size(); ++i) {
      const ReactionRec& reaction = c_.ReactionList[i];
      std::string steps;
      // The step count is clamped to 0 through kMaxSteps, so a bad count neither reads past the
      // steps nor runs negative.
      for (int s = 0; s < std::clamp(reaction.StepCount(), 0, ReactionRec::kMaxSteps); ++s)
        steps += (s ? ", " : "") + std::to_string(reaction.Step(s));
      Add(kRelays, "reaction/" + std::to_string(i), "Тип реакции " + std::to_string(i + 1) + ": " + Utf8(reaction.Name),
          "Шаги", steps);
    }
  }

  // Events by their role: a general event by its position, a loop's main event and its
  // sub-events by the loop, so that a loop whose block grows does not shift the others.
  struct EventSlot {
    int Index;
    std::string Key;
    int Loop;
  };
  // Loops are walked from last to first, so where blocks overlap, the lower loop's claim is
  // written last and wins. A loop's main slot overrides its own sub block. For example, sub slot
  // 20 with a block of 3 keys events 20-22 "event/loop<k>/sub0" to "sub2". Unclaimed events keep
  // "event/<e>" and loop -1.
  std::vector<EventSlot> EventSlots() const {
    std::vector<EventSlot> slots;
    std::vector<int> owner(c_.EventList.size(), -1);
    std::vector<std::string> keys(c_.EventList.size());
    for (int k = kLoopCount - 1; k >= 0; --k) {
      const int main = Param(param::LoopMainSlot + k), sub = Param(param::LoopSubSlot + k);
      // The block is also bounded by the size of the event list.
      for (int e = sub; e < sub + LoopBlockSize(c_, k) && size_t(e) < owner.size(); ++e) {
        owner[size_t(e)] = k;
        keys[size_t(e)] = "event/loop" + std::to_string(k) + "/sub" + std::to_string(e - sub);
      }
      if (size_t(main) < owner.size()) {
        owner[size_t(main)] = k;
        keys[size_t(main)] = "event/loop" + std::to_string(k) + "/main";
      }
    }
    for (size_t e = 0; e < c_.EventList.size(); ++e)
      slots.push_back({int(e), keys[e].empty() ? "event/" + std::to_string(e) : keys[e], owner[e]});
    return slots;
  }

  std::string SmsChoice(int32_t number, int variant) const {
    // Zero or negative means none. Otherwise the number is a 1-based position in the message list,
    // and one beyond the list is shown raw. Variant 0 expands the template for a new event and
    // variant 1 for a restore.
    if (number <= 0) return "Нет";
    if (size_t(number) > c_.SmsMessageList.size()) return std::to_string(number);
    return Utf8(ExpandTemplate(c_.SmsMessageList[size_t(number - 1)].Name, variant, c_));
  }

  void Events() {
    const std::vector<EventSlot> slots = EventSlots();
    for (const EventSlot& slot : slots) {
      const EventRec& e = c_.EventList[size_t(slot.Index)];
      const std::string item = std::to_string(slot.Index) + ". " + Utf8(e.Name);
      const EventRowText text = DescribeEvent(e);
      Add(kEvents, slot.Key, item, "Событие", Utf8(e.Name), slot.Loop);
      Add(kEvents, slot.Key, item, "Восстановление:", (e.Flags() & kEventHasRestore) ? "Есть" : "Нет", slot.Loop);
      Add(kEvents, slot.Key, item, "Код события:", text.Code, slot.Loop);
      Add(kEvents, slot.Key, item, "Раздел:", text.Section, slot.Loop);
      Add(kEvents, slot.Key, item, "Зона:", text.Zone, slot.Loop);
      const auto voice = [](int32_t v) { return v == 0 ? std::string("нет") : std::to_string(v); };
      Add(kEvents, slot.Key, item, "Голосовые сообщения: Новое событие:", voice(e.VoiceNew()), slot.Loop);
      Add(kEvents, slot.Key, item, "Голосовые сообщения: Восстановление:", voice(e.VoiceRestore()), slot.Loop);
      Add(kEvents, slot.Key, item, "SMS сообщения: Новое событие:", SmsChoice(e.SmsNew(), 0), slot.Loop);
      Add(kEvents, slot.Key, item, "SMS сообщения: Восстановление:", SmsChoice(e.SmsRestore(), 1), slot.Loop);
    }
    // "Отчёты": which destinations each event goes to.
    for (const EventSlot& slot : slots) {
      const EventRec& e = c_.EventList[size_t(slot.Index)];
      const std::string item = std::to_string(slot.Index) + ". " + Utf8(e.Name);
      // Only the first RoutableDestinations destinations get a report field, each identified by
      // "dest/<d>" so that a rename changes only the label.
      for (int d = 0; d < RoutableDestinations(c_); ++d)
        AddById(kReports, slot.Key, item, "dest/" + std::to_string(d), Utf8(c_.DestinationList[size_t(d)].Name),
                YesNo(e.DestMask() & DestinationBit(d)), slot.Loop);
    }
  }

  void Users() {
    for (const UserRec& u : c_.UserRecList) {
      const std::string key = "user/" + std::to_string(u.UserNumber()), item = UserDisplayName(u.UserNumber());
      // The password is masked by its length.
      Add(kUsers, key, item, "Пароль пользователя (от 0 до 6 цифр)",
          HasKeptPassword(u) ? "пароль устройства не из цифр" : Masked(u.Name));
      for (int column = 1; column <= kLoopColumns; ++column)
        Add(kUsers, key, item, "Шлейф " + std::to_string(column), YesNo(ControlsLoop(u, column)));
      Add(kUsers, key, item, "Touch memory:", u.KeyPresent() ? KeyCodeText(u) : "нет");
      Add(kUsers, key, item, "Сброс события \"ручной запуск\" реле при снятии",
          Bit(uint32_t(u.UserFlags()), user_text::kResetsManualStart.Bit));
    }
    Add(kUsers, "", "", "Работы с шлейфами по логике \"И\".", Bit(c_.General.LineFlags(), 2));
  }

  void Voice() {
    for (int n = 0; n < kVoiceMessages; ++n) {
      const uint16_t length = c_.VoiceMessageLengths[size_t(n)];
      // Empty messages are skipped, so a message present on only one side appears as an item-only
      // row.
      if (length == 0) continue;
      char seconds[32];
      // The length is shown in seconds with two decimals and the suffix "c".
      std::snprintf(seconds, sizeof seconds, "%.2fc", VoiceSeconds(length));
      Add(kVoice, "voice/" + std::to_string(n), "Сообщение " + std::to_string(n + 1), "Длительность", seconds);
    }
  }

  void Indication() {
    using namespace indication_text;
    for (auto [caption, bit] : kShownFlags) Add(kIndication, "", "", caption, Bit(c_.IndicationFlags, bit));
    for (auto [caption, bit] : kSoundFlags) Add(kIndication, "", "", caption, Bit(c_.IndicationFlags, bit));
    Add(kIndication, "", "", "Озвучивать аварию связи с пультом", Bit(c_.General.LineFlags(), kLinkLoss.Bit));
    GeneralSettings g = c_.General;
    // The variant bit selects one of the two variant texts.
    Add(kIndication, "", "", kVariantGroup, kVariants[(g.ServiceFlags() & kVariantBit) ? 1 : 0]);
  }

  void Remote() {
    // This lambda is shared by remote commands and phone parameters. An item takes its name from
    // the entries or, beyond them, from the spare caption and number. Only commands list
    // passwords.
    const auto records = [this](const std::vector<RemoteCtrlRec>& list, const std::vector<NamedEntry>& entries,
                                const char* spare, const char* kind, bool passwords) {
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string key = std::string(kind) + "/" + std::to_string(i);
        const std::string item = i < entries.size() ? Utf8(entries[i].Name) : spare + std::to_string(i + 1);
        if (passwords) Add(kRemote, key, item, "Пароль для " + item, Masked(list[i].Name));
        Add(kRemote, key, item, "Привязка к номерам:", Positions(uint32_t(list[i].PhoneMask()), 8));
      }
    };
    records(c_.RemoteCommandList, c_.RemoteCommandEntries, "Команда ", "command", true);
    records(c_.PhoneParamList, c_.PhoneParamEntries, "Параметр ", "control", false);
    for (size_t p = 0; p < c_.RemoteCtrlModes.size(); ++p)
      Add(kRemote, "modes", "Рабочие телефоны", "Режим " + PhoneItemText(int(p) + 1),
          PhoneItemText(int(p) + 1, c_.RemoteCtrlModes[p]));
    for (size_t p = 0; p < c_.WorkPhones.size(); ++p)
      Add(kRemote, "phones", "Рабочие телефоны", "Тел. " + std::to_string(p + 1), Utf8(c_.WorkPhones[p]));
    Add(kRemote, "phones", "Рабочие телефоны", "Переслать CUSD ответ на номер:", Utf8(c_.UssdForwardNumber));
    GeneralSettings g = c_.General;
    for (auto [caption, bit] : remote_text::kServiceFlags) Add(kRemote, "", "", caption, Bit(g.ServiceFlags(), bit));
  }

  void Sms() {
    // Each of the three SMS lists is keyed by its kind and position.
    const std::tuple<const std::vector<SmsStringRec>*, const char*, const char*> lists[] = {
        {&c_.SmsProfileList, "profile", "Профиль "},
        {&c_.SmsMessageList, "message", "Sms "},
        {&c_.SmsSubstringList, "substring", "Подстрока "}};
    for (const auto& [list, kind, caption] : lists)
      for (size_t i = 0; i < list->size(); ++i)
        Add(kSms, std::string(kind) + "/" + std::to_string(i), caption + std::to_string(i + 1), "Строки",
            Utf8((*list)[i].Name));
  }

  const Configuration& c_;
  std::vector<ShownValue> values_;
};

// The separator keeps key "a" with field "bc" apart from key "ab" with field "c", as long as
// neither contains it.
std::string FieldKey(const ShownValue& v) { return v.ItemKey + '\x1f' + (v.Id.empty() ? v.Field : v.Id); }

std::string TsvCell(std::string text) {
  // Tabs and line breaks become spaces, so each row stays one line of five cells.
  std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }, ' ');
  return text;
}

}  // namespace

std::vector<DifferenceRow> DifferenceRows(const Configuration& editor, const Configuration& device) {
  // Both sides are listed by the same code, so the same configuration on both sides yields equal
  // lists.
  const std::vector<ShownValue> a = Lister(editor).All(), b = Lister(device).All();
  std::set<int> kindDiffers;
  for (int k = 0; k < kLoopCount; ++k)
    if (KindOfLoop(editor, k) != KindOfLoop(device, k)) kindDiffers.insert(k);
  // Values with loop -1 never match, because only loop numbers from 0 up are inserted.
  const auto decidedByKind = [&](const ShownValue& v) { return kindDiffers.count(v.Loop) > 0; };

  std::map<std::string, const ShownValue*> inA, inB;
  std::set<std::pair<int, std::string>> itemsA, itemsB;
  // A later value with the same key replaces the earlier one in the map. The item sets record
  // every page and item present on each side.
  for (const ShownValue& v : a) inA[FieldKey(v)] = &v, itemsA.insert({v.OnPage, v.ItemKey});
  for (const ShownValue& v : b) inB[FieldKey(v)] = &v, itemsB.insert({v.OnPage, v.ItemKey});

  std::vector<DifferenceRow> rows;
  std::set<std::pair<int, std::string>> itemsListed;
  const auto listItemOnce = [&](const ShownValue& v, bool inEditor) {
    // The insert fails for an item already listed, so each one-sided item gets a single row with
    // present and absent cells.
    if (!itemsListed.insert({v.OnPage, v.ItemKey}).second) return;
    rows.push_back({kPageNames[v.OnPage], v.Item, "", inEditor ? kItemPresent : kItemAbsent,
                    inEditor ? kItemAbsent : kItemPresent});
  };
  // Going page by page groups the rows in tab order. Within a page, rows from the editor's list
  // come before device-only ones.
  for (int page = 0; page < kPages; ++page) {
    for (const ShownValue& v : a) {
      if (v.OnPage != page || decidedByKind(v)) continue;
      // An item missing on the device gets one row and its fields are not listed.
      if (!itemsB.count({page, v.ItemKey})) {
        listItemOnce(v, true);
        continue;
      }
      const auto other = inB.find(FieldKey(v));
      const std::string deviceValue = other == inB.end() ? "" : other->second->Value;
      // A field missing on the device is reported even when the editor's value is empty, because
      // absence is checked separately from the text.
      if (other == inB.end() || deviceValue != v.Value)
        rows.push_back({kPageNames[page], v.Item, v.Field, v.Value, deviceValue});
    }
    for (const ShownValue& v : b) {
      if (v.OnPage != page || decidedByKind(v)) continue;
      // A field found only on the device side gets an empty editor cell.
      if (!itemsA.count({page, v.ItemKey}))
        listItemOnce(v, false);
      else if (!inA.count(FieldKey(v)))
        rows.push_back({kPageNames[page], v.Item, v.Field, "", v.Value});
    }
  }
  return rows;
}

std::string DifferenceRowsTsv(const std::vector<DifferenceRow>& rows) {
  std::string out;
  // The header row joins the column names from kDifferenceColumns with tabs.
  for (const char* column : kDifferenceColumns) out += std::string(out.empty() ? "" : "\t") + column;
  out += "\n";
  for (const DifferenceRow& r : rows)
    out += TsvCell(r.Page) + "\t" + TsvCell(r.Item) + "\t" + TsvCell(r.Field) + "\t" + TsvCell(r.Editor) + "\t" +
           TsvCell(r.Device) + "\n";
  return out;
}

}  // namespace zv
