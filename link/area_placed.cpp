// Areas that programming places one after another: events, interval tables, relay groups,
// reactions, destination phones, SMS texts and time events.
#include <algorithm>

#include "link/area_codecs.h"
#include "link/device_image.h"
#include "link/dial_string.h"
#include "model/code_text.h"
#include "model/interval_match.h"
#include "model/reaction_name.h"
#include "model/sms_device_list.h"

namespace zv::area {
namespace {

// Entry numbers of the placed areas in the device image.
constexpr int kEventsEntry = 18, kIntervalsEntry = 32, kRelaysEntry = 33, kReactionsEntry = 34;
constexpr int kDestinationsEntry = 17, kSmsEntry = 27, kTimeEventsEntry = 40;
constexpr size_t kEventRecordSize = 9;
constexpr int kFirstTablesWritten = 6;
// A reaction may have at most two steps fewer than NamedBlock holds words.
constexpr int kMaxReactionSteps = NamedBlock::kWords - 2;
constexpr size_t kMaxIntervalTables = 255;
// Filler item written where a relay node has fewer items than its minimum; reading drops items
// that start with its first byte.
constexpr uint8_t kEmptyRelayItem[2] = {0x78, 0x01};
// The last node always gets at least six items and each other node at least one, padded with the
// empty item.
constexpr size_t kMinRelayItems[kRelayNodes] = {1, 1, 1, 1, 6};
constexpr size_t kDialBytes = 5;

// The sub-event slots loop k uses: one per interval of its table after the first.
int UsedSubEvents(const Configuration& c, int k) {
  // The loop's table index; a missing table counts as one interval, which gives no sub-events.
  const size_t t = c.General.Params(param::LoopIntervalTable + k);
  const int count = t < c.IntervalTableList.size() ? c.IntervalTableList[t].Count() : 1;
  // A table of 4 intervals uses 3 sub-event slots.
  return std::max(count - 1, 0);
}

// SMS number 0 stays 0, and any other number is offset by 19: 1 gives byte 20.
uint8_t SmsNumberCode(int32_t n) { return n == 0 ? 0 : uint8_t(n + 19); }
// The reverse of SmsNumberCode: byte 20 gives 1, and 0 stays 0.
int32_t SmsNumberOf(uint8_t b) { return b == 0 ? 0 : int32_t(b) - 19; }

// Relay item type codes: the event types of the relays page in the 5 bits the device keeps.
uint8_t RelayTypeCode(int32_t eventType) {
  // Types 20..39 become 16..35, so 25 becomes 21.
  if (eventType >= 20 && eventType <= 39) return uint8_t(eventType - 4);
  switch (eventType) {
    case 40: return 0;
    case 41: return 8;
    case 42: return 9;
    case 43: return 1;
    case 44: return 10;
    case 45: return 11;
    // Types 40..45 take the codes listed above; any other type is kept as it is.
    default: return uint8_t(eventType);
  }
}
int32_t RelayEventType(int node, int t) {
  // On any node but the last, codes 0..7 are event types as they stand.
  if (node != kRelayNodes - 1 && t <= 7) return t;
  // Codes above 15 undo the shift by 4, so 21 gives back 25.
  if (t > 15) return t + 4;
  switch (t) {
    case 0: return 40;
    case 1: return 43;
    case 8: return 41;
    case 9: return 42;
    case 10: return 44;
    case 11: return 45;
    // Codes 0, 1 and 8..11 give back types 40..45; for example, 11 gives 45.
    default: return t;
  }
}

std::vector<uint8_t> RelayGroupBlock(const Configuration& c, int g) {
  // Byte 0 is a placeholder for the group's length, filled in once the group is built.
  std::vector<uint8_t> block{0};
  for (int r = 0; r < kRelayNodes; ++r) {
    const auto& items = c.RelayItemLists[size_t(kRelayNodes * g + r)];
    size_t count = std::max(items.size(), kMinRelayItems[r]);
    // Each node starts with twice its item count, since each item takes two bytes.
    block.push_back(uint8_t(2 * count));
    for (size_t i = 0; i < count; ++i) {
      if (i < items.size()) {
        RelayItemRec item = items[i];
        // The type code takes the high five bits and the reaction's low three bits the rest; the
        // second byte holds the reaction's bits 0xC0 and a 6-bit priority.
        block.push_back(uint8_t(RelayTypeCode(item.EventType()) * 8 + (item.Reaction() & 7)));
        block.push_back(uint8_t((item.Reaction() & 0xC0) + (item.Priority() & 0x3F)));
      } else {
        block.insert(block.end(), std::begin(kEmptyRelayItem), std::end(kEmptyRelayItem));
      }
    }
  }
  // The length excludes its own byte and gets 0x80 when the relay's contact parameter is 0. For a
  // group with no items, four nodes take 1 + 2 bytes each and the last 1 + 12, so 25 follows the
  // length byte.
  block[0] = uint8_t((block.size() - 1) + (c.General.Params(param::RelayContact + g) == 0 ? 0x80 : 0));
  return block;
}

EventRec DecodeEventRecord(const uint8_t* b) {
  EventRec e;
  e.Flags() = b[0];
  // The code is three BCD digits: bytes 0x12 and 0x3_ give 123.
  e.Code() = (b[1] >> 4) * 100 + (b[1] & 0xF) * 10 + (b[2] >> 4);
  // Section takes 8 bits across two nibbles, and Zone takes the following 12 bits.
  e.Section() = (b[2] & 0xF) * 16 + (b[3] >> 4);
  e.Zone() = (b[3] & 0xF) * 256 + b[4];
  e.VoiceRestore() = b[5] >> 4;
  e.VoiceNew() = b[5] & 0xF;
  e.SmsNew() = SmsNumberOf(b[6]);
  e.DestMask() = b[7];
  e.SmsRestore() = SmsNumberOf(b[8]);
  return e;
}

// An event built from a code text, as the defaults store it, rather than from device bytes.
EventRec NamedEvent(std::string name, const std::string& codeText) {
  EventRec e;
  ParseCodeText(e, codeText);
  e.Name = std::move(name);
  return e;
}

}  // namespace

Pieces EncodeEvents(const EncodeContext& x) {
  AreaPiece p{kEventsEntry, {}};
  // Each event becomes nine bytes. Code 123, section 0x45 and zone 0x678 give 0x12, 0x34, 0x56,
  // 0x78 in bytes 1..4.
  for (EventRec e : x.Config.EventList) {
    uint8_t b[kEventRecordSize] = {
        uint8_t(e.Flags()),
        uint8_t((e.Code() / 100) * 16 + (e.Code() / 10) % 10),
        uint8_t((e.Code() % 10) * 16 + ((e.Section() >> 4) & 0xF)),
        uint8_t((e.Section() & 0xF) * 16 + ((e.Zone() >> 8) & 0xF)),
        uint8_t(e.Zone()),
        uint8_t(((e.VoiceRestore() * 16) & 0xF0) + (e.VoiceNew() & 0x0F)),
        SmsNumberCode(e.SmsNew()),
        uint8_t(e.DestMask()),
        SmsNumberCode(e.SmsRestore())};
    p.Bytes.insert(p.Bytes.end(), std::begin(b), std::end(b));
  }
  // 0xFF ends the event list.
  p.Bytes.push_back(0xFF);
  return {p};
}

// The general events first, then per loop its main event, the sub-events its interval table
// uses and unset slots up to three sub-events. The loops' slot numbers are set to where their
// events now stand, so that they keep naming the loop's own events.
void DecodeEvents(DecodeContext& x) {
  Configuration& c = x.Config;
  GeneralSettings& g = c.General;
  ImageCursor area = x.Area(kEventsEntry);
  // A slot beyond the memory read (a device that was never programmed holds no events) is an
  // unset event.
  auto record = [&](int slot) {
    // Slots are counted from the area's start, nine bytes each.
    size_t at = area.Position() + kEventRecordSize * size_t(slot);
    // Checks the start before subtracting, so the size test cannot wrap around.
    if (at > x.ReadImage.size() || x.ReadImage.size() - at < kEventRecordSize) return EventRec{};
    return DecodeEventRecord(x.ReadImage.data() + at);
  };
  auto& events = c.EventList;
  events.clear();
  int firstLoopSlot = 255;
  // The lowest loop main slot ends the general events read from the device; 255 stands when every
  // loop names a later slot.
  for (int k = 0; k < kLoopCount; ++k) firstLoopSlot = std::min<int>(firstLoopSlot, g.Params(param::LoopMainSlot + k));
  for (int i = 0; i < firstLoopSlot; ++i) {
    EventRec e = record(i);
    // Device events keep their bytes but take their names from the defaults.
    e.Name = x.Defaults.ReadString("defEvent", "Name" + std::to_string(i + 1), Cp("Событие ") + std::to_string(i));
    events.push_back(e);
  }
  // General slots from the first loop slot on are rebuilt from the defaults rather than read from
  // the device.
  for (int i = firstLoopSlot; i < c.GeneralEventCount; ++i) {
    std::string key = std::to_string(i + 1);
    events.push_back(NamedEvent(x.Defaults.ReadString("defEvent", "Name" + key, Cp("Событие ") + std::to_string(i)),
                                x.Defaults.ReadString("defEvent", "Event" + key, kBlankEventCode)));
  }
  for (int k = 0; k < kLoopCount; ++k) {
    std::string loop = Cp("Шлейф") + std::to_string(k + 1);
    EventRec main = record(g.Params(param::LoopMainSlot + k));
    main.Name = loop + Cp(": Норма");
    int firstSub = g.Params(param::LoopSubSlot + k);
    // The main slot is rewritten to the event's new position, and the sub slot to the position
    // right after it.
    g.Params(param::LoopMainSlot + k) = uint8_t(events.size());
    events.push_back(main);
    g.Params(param::LoopSubSlot + k) = uint8_t(events.size());

    int used = UsedSubEvents(c, k);
    // Sub-events are read from the loop's old first sub slot; then unset events pad the loop to
    // three, and none are added when it uses more.
    for (int i = 0; i < used; ++i) events.push_back(record(firstSub + i));
    for (int i = used; i < 3; ++i) events.push_back(NamedEvent(Cp("Событие неопределено"), kBlankEventCode));
  }
  // Names the sub-events after their loop and interval.
  NameLoopSubEvents(c);
}

void NameLoopSubEvents(Configuration& c) {
  const GeneralSettings& g = c.General;
  for (int k = 0; k < kLoopCount; ++k) {
    const std::string loop = Cp("Шлейф") + std::to_string(k + 1) + ": ";
    const int t = g.Params(param::LoopIntervalTable + k);
    const LoopKind kind = LoopKindOf(g.Params(param::LoopFlags + k));
    const size_t first = g.Params(param::LoopSubSlot + k);
    // The bound on EventList stops a slot number that lies beyond the list.
    for (int i = 0; i < UsedSubEvents(c, k) && first + size_t(i) < c.EventList.size(); ++i)
      c.EventList[first + size_t(i)].Name = loop + IntervalText(c, t, kind, i + 1, false);
  }
}

Pieces EncodeIntervalTables(const EncodeContext& x) {
  const Configuration& c = x.Config;
  // The first kLoopCount bytes hold each loop's 1-based record number, and 0 means no table.
  AreaPiece p{kIntervalsEntry, std::vector<uint8_t>(kLoopCount, 0)};
  int records = 0;
  auto addRecord = [&](size_t index) {
    IntervalTableRec t = c.IntervalTableList[index];
    // The interval count is clamped to 0..kMaxIntervals.
    int count = std::clamp(t.Count(), 0, int(IntervalTableRec::kMaxIntervals));
    p.Bytes.push_back(uint8_t(index + 1));
    p.Bytes.push_back(uint8_t(count));
    for (int n = 0; n < count; ++n) {
      uint8_t b[4];
      SetLe16(b, uint16_t(t.Low(n)));
      // The second word is the upper bound, Low + Width; reading subtracts Low to get the width
      // back.
      SetLe16(b + 2, uint16_t(t.Low(n) + t.Width(n)));
      p.Bytes.insert(p.Bytes.end(), b, b + 4);
    }
    ++records;
  };
  size_t tableCount = c.IntervalTableList.size();
  // The first six tables are always written, as records 1..6.
  for (size_t i = 0; i < std::min<size_t>(kFirstTablesWritten, tableCount); ++i) addRecord(i);
  for (int k = 0; k < kLoopCount; ++k) {
    int t = c.General.Params(param::LoopIntervalTable + k);
    // A loop using one of them refers to it as t + 1.
    if (t < kFirstTablesWritten) {
      p.Bytes[size_t(k)] = uint8_t(t + 1);
      continue;
    }
    int earlier = -1;
    for (int j = 0; j < k && earlier < 0; ++j)
      if (c.General.Params(param::LoopIntervalTable + j) == t) earlier = j;
    if (earlier >= 0) {
      // A table already used by an earlier loop reuses that loop's record number.
      p.Bytes[size_t(k)] = p.Bytes[size_t(earlier)];
    } else if (size_t(t) < tableCount) {
      // Any other table is appended and takes the current record count. With ten tables, loops
      // using tables 2, 9, 9 get 3, 7, 7.
      addRecord(size_t(t));
      p.Bytes[size_t(k)] = uint8_t(records);
    }  // a table that does not exist stays 0: the loop reads back without a table
  }
  // 0xFF ends the records, followed by a 0.
  p.Bytes.push_back(0xFF);
  p.Bytes.push_back(0);
  return {p};
}

void DecodeIntervalTables(DecodeContext& x) {
  Configuration& c = x.Config;
  ImageCursor a = x.Area(kIntervalsEntry);
  // Record numbers are 1-based, and 0 becomes 255 as uint8_t, which lies beyond any table.
  for (int k = 0; k < kLoopCount; ++k) c.General.Params(param::LoopIntervalTable + k) = uint8_t(a.Next() - 1);
  bool remapped[kLoopCount] = {};
  // Reads records until the 0xFF mark; position is the record's 0-based index, which is what the
  // loops' bytes now hold.
  for (int position = 0; a.Peek() != 0xFF; ++position) {
    if (size_t(position) >= kMaxIntervalTables) throw DeviceDataError("too many interval tables");
    // Skips the record number; records are taken in order.
    a.Skip(1);
    // Only the low nibble holds the interval count.
    int count = a.Next() & 0x0F;
    if (count > IntervalTableRec::kMaxIntervals) throw DeviceDataError("interval count");
    IntervalTableRec table;
    table.Count() = count;
    for (int n = 0; n < count; ++n) {
      const uint8_t* b = a.Take(4);
      table.Low(n) = GetLe16(b);
      table.Width(n) = int32_t(GetLe16(b + 2)) - table.Low(n);
    }
    int matched = MatchIntervalTable(c, table, position);
    // A record that matches at its own position leaves the loops as they are.
    if (matched == position) continue;
    for (int k = 0; k < kLoopCount; ++k) {
      uint8_t& t = c.General.Params(param::LoopIntervalTable + k);
      // remapped stops a loop from being moved twice when a later record's position equals its new
      // index.
      if (!remapped[k] && t == position) {
        t = uint8_t(matched);
        remapped[k] = true;
      }
    }
  }
}

Pieces EncodeRelayGroups(const EncodeContext& x) {
  // The reader finds each group by the length of the one before, so they lie back to back.
  AreaPiece p{kRelaysEntry, {}};
  for (int g = 0; g < kRelayCount; ++g) {
    // Each group is built by RelayGroupBlock, the same builder OversizedRelayGroup measures.
    std::vector<uint8_t> block = RelayGroupBlock(x.Config, g);
    p.Bytes.insert(p.Bytes.end(), block.begin(), block.end());
  }
  return {p};
}

void DecodeRelayGroups(DecodeContext& x) {
  Configuration& c = x.Config;
  for (auto& list : c.RelayItemLists) list.clear();
  ImageCursor group = x.Area(kRelaysEntry);
  for (int g = 0; g < kRelayCount; ++g) {
    uint8_t length = group.Peek();
    // The 0x80 bit of the length gives contact 0, the reverse of RelayGroupBlock.
    c.General.Params(param::RelayContact + g) = length & 0x80 ? 0 : 1;
    // A copy walks the group's items while group stays at the group's length byte.
    ImageCursor a = group;
    a.Skip(1);
    for (int r = 0; r < kRelayNodes; ++r) {
      // The count byte holds twice the number of items.
      size_t items = a.Next() / 2u;
      for (size_t i = 0; i < items; ++i) {
        const uint8_t* b = a.Take(2);
        // Items starting with the empty marker's first byte are dropped, so padding does not come
        // back as items.
        if (b[0] == kEmptyRelayItem[0]) continue;
        RelayItemRec item;
        item.Reaction() = (b[1] & 0xC0) + (b[0] & 7);
        item.Priority() = b[1] & 0x3F;
        item.EventType() = RelayEventType(r, b[0] >> 3);
        c.RelayItems(g, r).push_back(item);
      }
    }
    // The next group starts length + 1 bytes on, without 0x80: a length of 25 skips 26 bytes.
    if (g + 1 < kRelayCount) group.Skip((length & 0x7Fu) + 1);
  }
}

Pieces EncodeReactions(const EncodeContext& x) {
  AreaPiece p{kReactionsEntry, {}};
  for (ReactionRec r : x.Config.ReactionList) {
    int steps = std::clamp(r.StepCount(), 0, kMaxReactionSteps);
    // The last step carries 0x40 to end the reaction, and steps are clamped to kMaxReactionSteps.
    for (int i = 0; i < steps; ++i) p.Bytes.push_back(uint8_t(r.Step(i) | (i == steps - 1 ? 0x40 : 0)));
  }
  // 0xFF ends the list; it has 0x40 set too, so reading sees it as a one-step reaction.
  p.Bytes.push_back(0xFF);
  return {p};
}

void DecodeReactions(DecodeContext& x) {
  auto& list = x.Config.ReactionList;
  list.clear();
  ImageCursor a = x.Area(kReactionsEntry);
  for (;;) {
    ReactionRec r;
    uint8_t b;
    do {
      b = a.Next();
      // More steps than kMaxReactionSteps throw.
      if (r.StepCount() == kMaxReactionSteps) throw DeviceDataError("reaction too long");
      // Steps are stored without the end bit.
      r.Step(r.StepCount()++) = b & ~0x40;
    } while (!(b & 0x40));
    // The 0xFF reaction is the end mark and is not added.
    if (b == 0xFF) break;
    r.Name = ReactionName(int(list.size()));
    list.push_back(r);
  }
}

Pieces EncodeDestinations(const EncodeContext& x) {
  AreaPiece p{kDestinationsEntry, {}};
  for (const DestinationRec& d : x.Config.DestinationList) {
    // Destinations without phones are not written.
    if (d.Phones.empty()) continue;
    size_t count = std::min<size_t>(d.Phones.size(), 255);
    // Each destination is a header byte, its phone count, and 17 bytes per phone.
    p.Bytes.push_back(4);
    p.Bytes.push_back(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
      const PhoneRec& phone = d.Phones[i];
      uint8_t b[3 * kDialBytes + 2];
      // Three 5-byte dial strings, then the formats and the flags.
      PackDialString(phone.Dial, b, kDialBytes);
      PackDialString(phone.GsmPrefix, b + kDialBytes, kDialBytes);
      PackDialString(phone.LinePrefix, b + 2 * kDialBytes, kDialBytes);
      b[3 * kDialBytes] = uint8_t(phone.Formats());
      b[3 * kDialBytes + 1] = phone.PhoneFlags();
      p.Bytes.insert(p.Bytes.end(), std::begin(b), std::end(b));
    }
  }
  // A zero header and a zero count end the list; reading stops at the count.
  p.Bytes.push_back(0);
  p.Bytes.push_back(0);
  return {p};
}

void DecodeDestinations(DecodeContext& x) {
  auto& list = x.Config.DestinationList;
  list.clear();
  ImageCursor a = x.Area(kDestinationsEntry);
  // At most kMaxDestinations are read, and each is numbered and named by its position.
  for (int d = 0; d < kMaxDestinations; ++d) {
    a.Skip(1);
    int count = a.Next();
    if (count == 0) break;
    DestinationRec dest;
    dest.SetAutoNo(d + 1);
    dest.Name = Cp("Адресат") + std::to_string(d + 1);
    for (int i = 0; i < count; ++i) {
      const uint8_t* b = a.Take(3 * kDialBytes + 2);
      PhoneRec phone;
      phone.SetAutoNo(i + 1);
      phone.Name = Cp("Телефон ") + std::to_string(i + 1);
      phone.Dial = UnpackDialString(b, kDialBytes, 0);
      phone.GsmPrefix = UnpackDialString(b + kDialBytes, kDialBytes, 0);
      phone.LinePrefix = UnpackDialString(b + 2 * kDialBytes, kDialBytes, 0);
      phone.SetFormats(b[3 * kDialBytes]);
      phone.PhoneFlags() = b[3 * kDialBytes + 1];
      dest.Phones.push_back(std::move(phone));
    }
    list.push_back(std::move(dest));
  }
}

Pieces EncodeSmsTexts(const EncodeContext& x) {
  const Configuration& c = x.Config;
  AreaPiece p{kSmsEntry, {}};
  // Profiles, messages and substrings are written in that order, each within its own id range.
  PackTemplateList(c.SmsProfileList, kSmsProfileFirstId, c, p.Bytes, kSmsProfileLastId);
  PackTemplateList(c.SmsMessageList, kSmsMessageFirstId, c, p.Bytes, kSmsMessageLastId);
  PackTemplateList(c.SmsSubstringList, kSmsSubstringFirstId, c, p.Bytes, kSmsSubstringLastId);
  // Three 0xFF bytes end the texts.
  p.Bytes.insert(p.Bytes.end(), {0xFF, 0xFF, 0xFF});
  return {p};
}

void DecodeSmsTexts(DecodeContext& x) {
  Configuration& c = x.Config;
  ImageCursor a = x.Area(kSmsEntry);
  // An area start beyond the read image throws instead of forming the span.
  if (a.Position() > x.ReadImage.size()) throw DeviceDataError("SMS area beyond the image");
  std::span<const uint8_t> area(x.ReadImage.data() + a.Position(), x.ReadImage.size() - a.Position());
  auto readList = [&](std::vector<SmsStringRec>& list, int first, int last) {
    list.clear();
    for (int id = first; id <= last; ++id) {
      // Each id is searched in the rest of the image; missing ids are skipped, so each list holds
      // only the templates that were found.
      std::optional<size_t> at = FindTemplate(area, uint8_t(id));
      if (!at) continue;
      SmsStringRec rec;
      rec.Name = DecompileTemplate(area.subspan(*at), c);
      list.push_back(std::move(rec));
    }
  };
  readList(c.SmsProfileList, kSmsProfileFirstId, kSmsProfileLastId);
  readList(c.SmsMessageList, kSmsMessageFirstId, kSmsMessageLastId);
  readList(c.SmsSubstringList, kSmsSubstringFirstId, kSmsSubstringLastId);
}

Pieces EncodeTimeEvents(const EncodeContext& x) {
  AreaPiece p{kTimeEventsEntry, {}};
  for (const TimeEventRec& t : x.Config.TimeEventList) {
    const int32_t target = t.TargetEvent();
    p.Bytes.push_back(uint8_t(t.Day()));
    p.Bytes.push_back(uint8_t(t.Hour()));
    p.Bytes.push_back(uint8_t(t.Minute()));
    // Targets 1 and 2 are written with 0x80 set, and reading masks it off: 2 becomes 0x82, and
    // 0x82 reads back as 2.
    p.Bytes.push_back(target == 1 ? 0x81 : target == 2 ? 0x82 : uint8_t(target));
  }
  p.Bytes.push_back(0xFF);
  return {p};
}

void DecodeTimeEvents(DecodeContext& x) {
  auto& list = x.Config.TimeEventList;
  list.clear();
  ImageCursor a = x.Area(kTimeEventsEntry);
  // Reads 4-byte records up to the 0xFF mark.
  while (a.Peek() != 0xFF) {
    const uint8_t* b = a.Take(4);
    TimeEventRec t;
    t.Day() = b[0];
    t.Hour() = b[1];
    t.Minute() = b[2];
    t.TargetEvent() = b[3] & 0x7F;
    list.push_back(t);
  }
  a.Skip(1);
  // The position just past the mark is kept in the context as SetupInfoSearch.
  x.SetupInfoSearch = a.Position();
}

}  // namespace zv::area

namespace zv {

int OversizedRelayGroup(const Configuration& c) {
  // Returns the first relay group whose built block exceeds kMaxRelayGroupSize, or -1 when each
  // group fits.
  for (int g = 0; g < kRelayCount; ++g)
    if (area::RelayGroupBlock(c, g).size() > kMaxRelayGroupSize) return g;
  return -1;
}

}  // namespace zv
