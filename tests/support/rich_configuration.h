#pragma once
// A configuration that fills every list and field of the settings file, with values the editors
// never produce themselves: indexes past their lists, 255 in slots, more steps and items than a
// page offers, unknown codes, priorities above 9, 16-digit numbers, nine destinations. A page
// that only shows such a configuration must leave every byte of it as it was.
//
// Values that a page rewrites on showing by its own rule are avoided: the telephone line stays
// in use with line emulation off (ServiceFlags bit 7 clear), every delivery limit is one the
// destination settings offer, and every phone that is not disabled has a usable channel.
#include <string>

#include "model/configuration.h"
#include "model/text_1251.h"

namespace zv::test {

namespace rich {

inline std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// Every word of a named block gets a value, the unused ones too.
template <class Rec>
Rec Block(const std::string& name, std::initializer_list<int32_t> words, int32_t filler = 0) {
  Rec rec;
  rec.Words.fill(filler);
  int w = 0;
  for (int32_t v : words) rec.Words[size_t(w++)] = v;
  rec.Name = name;
  return rec;
}

inline PhoneRec Phone(int32_t autoNo, uint32_t formats, uint8_t flags, const std::string& dial,
                      const char* gsm = "", const char* line = "") {
  PhoneRec p;
  p.Body.fill(0x5A);  // reserved bytes too
  p.SetAutoNo(autoNo);
  p.SetFormats(formats);
  p.PhoneFlags() = flags;
  p.Name = Cp("Телефон ") + std::to_string(autoNo);
  p.Dial = dial;
  p.GsmPrefix = gsm;
  p.LinePrefix = line;
  return p;
}

inline DestinationRec Destination(const std::string& name, int32_t autoNo, int32_t limit,
                                  int32_t wait, uint8_t flags) {
  DestinationRec d;
  d.Body.fill(0xA5);  // reserved bytes too
  d.SetAutoNo(autoNo);
  d.SetDeliveryLimit(limit);
  d.SetConfirmWait(wait);
  d.DestFlags() = flags;
  d.Name = name;
  return d;
}

inline void FillGeneral(Configuration& c) {
  GeneralSettings& g = c.General;
  for (size_t i = 0; i < g.Bytes.size(); ++i) g.Bytes[i] = uint8_t(0x30 + i * 7);  // reserved
  g.Test1Period() = 0x85;       // 5 hours
  g.Test2Period() = 0x7F;       // 127 minutes, no item of the combo
  g.LineCheckPeriod() = 0xFF;   // 127 hours
  g.PriorityDialTime() = 255;   // above the editor's 254
  g.LineDialDelay() = 255;
  g.LineFlags() = 0xF7;         // every bit but "line disconnected"
  g.ServiceFlags() = 0x7F;      // every bit but line emulation
  g.SetOperatorProfile(47);     // no such profile in the defaults file
  g.Params(param::AllDestinationsRemoved) = 1;  // opening always sets it
  for (int i = 0; i < 16; ++i)
    g.Params(param::VoiceRepeatTable + i) = uint8_t(i == 0 ? 0 : i == 15 ? 255 : 3 * i);
  g.Params(param::VoiceMessageCount) = 200;  // more than the 16 messages
  const uint8_t flags[kLoopCount] = {0xFF, 0x01, 0x10, 0x00};
  const uint8_t groups[kLoopCount] = {0x0F, 0xF0, 0x05, 0xFF};
  const uint8_t tables[kLoopCount] = {0, 1, 200, 255};  // the last two past the list
  const uint8_t relayContact[kRelayCount] = {1, 0, 7};
  for (int k = 0; k < kLoopCount; ++k) {
    g.Params(param::LoopFlags + k) = flags[k];
    g.Params(param::LoopGroups + k) = groups[k];
    g.Params(param::LoopMainSlot + k) = uint8_t(k == 3 ? 255 : c.GeneralEventCount + 4 * k);
    // The smallest sub slot stays at or above the template events: opening inserts none.
    g.Params(param::LoopSubSlot + k) = uint8_t(k == 2 ? 250 : c.GeneralEventCount + 5 * k + 1);
    g.Params(param::LoopReactionTime + k) = uint8_t(k * 85);
    g.Params(param::LoopArmDelay + k) = uint8_t(255 - k);
    g.Params(param::LoopDisarmDelay + k) = uint8_t(k * 3);
    g.Params(param::LoopIntervalTable + k) = tables[k];
  }
  for (int r = 0; r < kRelayCount; ++r) g.Params(param::RelayContact + r) = relayContact[r];
}

inline void FillTexts(Configuration& c) {
  c.OwnNumber = "+791612345678901";  // 16 characters: longer than any edit allows
  c.SmsCenterNumber = "+79168999999";
  c.BalanceOutNumber = "*100#";
  c.BalanceInNumber = "1234567890123456";
  for (size_t i = 0; i < c.WorkPhones.size(); ++i)
    c.WorkPhones[i] = i == 7 ? "???" : i == 3 ? "" : "8916000000" + std::to_string(i) + "12345";
  c.UssdForwardNumber = "+70000000000000#";
  c.PinCode = "98765";            // five digits
  c.AccessPassword = "87654321";
  c.DeviceAddress = "98A7";       // not only digits
  c.ConfigStamp = "13.12.2026 10:15";
}

inline void FillDestinations(Configuration& c) {
  c.DestinationList.clear();
  const int32_t limits[] = {1, 3, 5, 8, 31, 61, 91, 181, 1};
  for (int d = 0; d < 9; ++d) {  // one more than the editor allows
    DestinationRec dest = Destination(Cp("Адресат ") + std::to_string(d + 1), d == 4 ? 0 : 300 + d,
                                      limits[d], d * 1000, uint8_t(0xFF - d * 17));
    if (d == 0) {
      dest.Phones.push_back(Phone(1, 0x93, 0xC7, "1234567890123456"));   // cellular 9, line 3
      dest.Phones.push_back(Phone(2, 0x14, 0x1F, "555", "", "9"));      // line first, repeat 15
      dest.Phones.push_back(Phone(7, 0xC7, 0x80, "+7999", "8"));        // codes without an item
      dest.Phones.push_back(Phone(0, 0xFFAB0000, 0xFF, "", "", ""));    // disabled, no channel
    } else if (d == 1) {
      dest.Phones.push_back(Phone(255, 0x51, 0x20, "", "123"));          // disabled
    } else if (d != 8) {  // the last destination has no phone at all
      dest.Phones.push_back(Phone(d, uint32_t(0x11 * (d % 5) + 0x10), uint8_t(0x80 | d),
                                  "8800555353" + std::to_string(d)));
    }
    c.DestinationList.push_back(std::move(dest));
  }
}

inline void FillIntervals(Configuration& c) {
  // Entry 0 and the defaults-file tables stay; a few odd ones follow.
  c.IntervalTableList.push_back(Block<IntervalTableRec>("", {5, 0}, 0));            // no interval
  c.IntervalTableList.push_back(Block<IntervalTableRec>("", {1, 8}, 4096));         // all eight
  c.IntervalTableList.push_back(Block<IntervalTableRec>(Cp("имя"), {0, 12}, -1));  // twelve
  for (size_t t = 0; t + 1 < c.IntervalTableList.size(); ++t) {  // the last one has no texts
    if (t < c.IntervalTextList.size()) continue;
    IntervalTextRec text;
    text.Flags = int32_t(0xFFFFFF00u | t);
    text.Description = Cp("Таблица ") + std::to_string(t);
    for (int n = 0; n < IntervalTableRec::kMaxIntervals; ++n)
      for (int kind = 0; kind < IntervalTextRec::kKinds; ++kind) {
        text.Names[n][kind] = Cp("Интервал ") + std::to_string(n) + "/" + std::to_string(kind);
        text.Codes[n][kind] = "1, 999,99,999, 300,-5, 17,255, 511";
      }
    c.IntervalTextList.push_back(std::move(text));
  }
}

inline void FillRelays(Configuration& c) {
  for (size_t list = 0; list < c.RelayItemLists.size(); ++list) {
    auto& items = c.RelayItemLists[list];
    items.clear();
    const size_t count = list == 4 ? 12 : list % 3;  // "Общие" of relay 0: more than 8
    for (size_t i = 0; i < count; ++i) {
      RelayItemRec item;
      item.Words.front() = int32_t(list * 100 + i);  // the reserved word
      item.EventType() = i % 3 == 0 ? 0x7FFF : int32_t(i);  // unknown codes among known ones
      item.Reaction() = int32_t(i % 8) | (i % 2 ? 0x40 : 0) | (i % 4 ? 0x80 : 0) | 0x300;
      item.Priority() = int32_t(i * 3);  // up to 33
      items.push_back(item);
    }
  }
  c.ReactionList.push_back(Block<ReactionRec>(Cp("Восьмая"), {9, 40, 1, 2, 3}, 0x99));
  c.ReactionList[0].StepCount() = 16;  // all words used by steps
  c.ReactionList[1].StepCount() = 0;
}

inline void FillEvents(Configuration& c) {
  // A defined event beyond the loops' slots, one with every word set, one pointing nowhere.
  c.EventList.push_back(
      Block<EventRec>(Cp("Событие с восстановлением"), {0, 0x40, 0x130, 1, 17, 3, 4, 5, 6, 0xFF}));
  c.EventList.push_back(Block<EventRec>(Cp("Событие за пределами"),
                                        {7, 0xFF, 0x3FF, 999, 9999, 200, -1, 17, 255, 0x1FF}, 77));
  c.EventList[size_t(c.GeneralEventCount)].DestMask() = 0xA5;
  c.EventList[size_t(c.GeneralEventCount)].SmsNew() = 1;
  c.EventList[size_t(c.GeneralEventCount)].VoiceNew() = 16;
}

inline void FillSms(Configuration& c) {
  c.SmsProfileList.push_back(Block<SmsStringRec>("%s[99] %d[7] %(insEvNum)", {}, 5));
  c.SmsSubstringList.push_back(Block<SmsStringRec>(Cp("Подстрока %r[250]"), {}));
  c.SmsMessageList.push_back(Block<SmsStringRec>(Cp("Сообщение %c[0] %s[0]"), {1, 2, 3}));
  c.SmsMessageList.push_back(Block<SmsStringRec>("", {}));
}

inline void FillUsers(Configuration& c) {
  c.UserRecList.clear();
  for (int u = 0; u < 33; ++u) {  // one more than the device holds
    const int32_t number = u == 0 ? 32 : u == 1 ? 0 : u == 2 ? 255 : u;
    UserRec user = Block<UserRec>(u == 3 ? "12345678" : std::to_string(100000 + u),
                                  {0, number, u * 8, u % 2}, 0);
    for (int i = 0; i < 6; ++i) user.KeyByte(i) = (u * 37 + i * 51) % 256;
    user.Words[UserRec::kFirstKeyByte + UserRec::kKeyBytes] = u;  // the reserved word
    c.UserRecList.push_back(std::move(user));
  }
}

inline void FillRemote(Configuration& c) {
  for (size_t i = 0; i < c.RemoteCommandList.size(); ++i) {
    c.RemoteCommandList[i].PhoneMask() = int32_t(0x1FF - i);
    c.RemoteCommandList[i].Name = std::to_string(1000 + i);
  }
  c.RemoteCommandList.push_back(Block<RemoteCtrlRec>("9999", {0, 0xFF}, 3));  // beyond the file
  for (size_t i = 0; i < c.PhoneParamList.size(); ++i) c.PhoneParamList[i].PhoneMask() = int32_t(i);
  c.PhoneParamList.push_back(Block<RemoteCtrlRec>("", {0, -1}));
  for (size_t i = 0; i < c.RemoteCtrlModes.size(); ++i)
    c.RemoteCtrlModes[i] = uint8_t(i % 2 ? 0x80 | i : 0x1F + i);
}

inline void FillTimeEvents(Configuration& c) {
  c.TimeEventList.clear();
  c.TimeEventList.push_back(Block<TimeEventRec>("", {0, 0, 8, 30, 1}));                 // daily
  c.TimeEventList.push_back(Block<TimeEventRec>("", {0, 31, 23, 59, 2}));
  c.TimeEventList.push_back(Block<TimeEventRec>(Cp("лишнее"), {9, 45, 25, 61, 500}, 1));
  c.TimeEventList.push_back(Block<TimeEventRec>("", {0, -1, -1, -1, -1}));
}

inline void FillTails(Configuration& c) {
  for (size_t i = 0; i < c.LoopOptions.size(); ++i) c.LoopOptions[i] = uint8_t(i * 31);
  c.RelayOptions = {0, 14, 200};
  c.IndicationFlags = 0x5A;
  for (int i = 0; i < kVoiceMessages; ++i)
    c.VoiceMessageLengths[size_t(i)] = uint16_t(i == 15 ? 65535 : i * 1000);
  c.DeviceSoftwareVersion = {3, 12};
}

}  // namespace rich

// Fills a configuration that holds the defaults (SetDefaults has run on it: the template
// events and the remote-control entries come from the defaults file).
inline void FillRichConfiguration(Configuration& c) {
  rich::FillGeneral(c);
  rich::FillTexts(c);
  rich::FillDestinations(c);
  rich::FillIntervals(c);
  rich::FillRelays(c);
  rich::FillEvents(c);
  rich::FillSms(c);
  rich::FillUsers(c);
  rich::FillRemote(c);
  rich::FillTimeEvents(c);
  rich::FillTails(c);
}

}  // namespace zv::test
