/*
 * Turns a Configuration into ordered JSON, with keys in insertion order, so the order set in
 * ConfigurationToJson is the order of "show" and of every diff line. Fixed-layout parts such as
 * the general settings, phones and destinations are written through their named accessors, with
 * reserved byte ranges as raw number arrays. Records made of an int32 word array go through
 * WordsJson. It writes the named words and then gathers every other nonzero word under "Words", so
 * no stored word drops out of a comparison. Every text passes through Cp1251ToUtf8.
 */
#include "cli/config_json.h"

#include <bitset>
#include <string>

#include "model/text_1251.h"

namespace zv::cli {
namespace {

// Each text field of the model is passed through here, so the JSON holds UTF-8 text only.
Json Text(const std::string& cp1251) { return Cp1251ToUtf8(cp1251); }

template <class Container>
Json Numbers(const Container& values) {
  Json out = Json::array();
  for (auto v : values) out.push_back(int64_t(v));
  return out;
}

// The caller must make sure `count` bytes exist from `bytes` on; this helper is used for the
// reserved ranges so that a change in them still shows up.
Json Bytes(const uint8_t* bytes, size_t count) {
  Json out = Json::array();
  for (size_t i = 0; i < count; ++i) out.push_back(bytes[i]);
  return out;
}

// Builds one record from its words: named words as they are taken, the rest under "Words".
class WordsJson {
 public:
  // The words are borrowed, not copied, so the builder must be finished (Done) while the record
  // still exists; every use here does it within one expression.
  WordsJson(const int32_t* words, size_t count) : words_(words), count_(count) {}

  WordsJson& Name(const std::string& name) {
    json_["Name"] = Text(name);
    return *this;
  }
  // `w` is a word index that the record type defines; it must be below NamedBlock::kWords, or
  // bitset::set throws std::out_of_range.
  WordsJson& Word(const char* key, size_t w) {
    json_[key] = words_[w];
    used_.set(w);
    return *this;
  }
  // The run stops at the record's last word; for example, first 10 and count 8 with 14 words
  // yields words 10 to 13, four values.
  WordsJson& Run(const char* key, size_t first, size_t count) {
    Json list = Json::array();
    for (size_t w = first; w < first + count && w < count_; ++w) {
      list.push_back(words_[w]);
      used_.set(w);
    }
    json_[key] = std::move(list);
    return *this;
  }
  // Pairs of words from `first` on, `count` of them, as objects with the two keys.
  WordsJson& Pairs(const char* key, size_t first, size_t count, const char* a, const char* b) {
    Json list = Json::array();
    // A pair is taken only when both of its words exist; for example, first 3 and count 5 with 10
    // words gives pairs at 3, 5 and 7, because the fourth would need word 10.
    for (size_t n = 0; n < count && first + 2 * n + 1 < count_; ++n) {
      const size_t w = first + 2 * n;
      list.push_back(Json{{a, words_[w]}, {b, words_[w + 1]}});
      used_.set(w);
      used_.set(w + 1);
    }
    json_[key] = std::move(list);
    return *this;
  }
  // Unused words are keyed by their decimal index, and zeros are left out. "Words" is therefore
  // absent when all of them are 0, and a word that is 0 on one side only appears as a one-sided
  // value in a diff. Call Done once, because it moves the object out.
  Json Done() {
    Json other = Json::object();
    for (size_t w = 0; w < count_; ++w)
      if (!used_.test(w) && words_[w] != 0) other[std::to_string(w)] = words_[w];
    if (!other.empty()) json_["Words"] = std::move(other);
    return std::move(json_);
  }

 private:
  const int32_t* words_;
  size_t count_;
  // The record's word count must not exceed NamedBlock::kWords, because Done tests every index
  // below count_.
  std::bitset<NamedBlock::kWords> used_;
  Json json_ = Json::object();
};

// Starts a builder for any NamedBlock-derived record with its name already set, so each record's
// JSON begins with "Name".
WordsJson Block(const NamedBlock& b) {
  WordsJson j(b.Words.data(), b.Words.size());
  j.Name(b.Name);
  return j;
}

// Bounds a count read from the record before it sizes a run or pair list: -3 gives 0, and 40 with
// max 16 gives 16. Words past the bound are then shown only under "Words", and only if nonzero.
size_t Clamp(int32_t count, size_t max) {
  return count <= 0 ? 0 : std::min(size_t(count), max);
}

template <class Rec, class Fn>
Json List(const std::vector<Rec>& list, Fn toJson) {
  Json out = Json::array();
  for (const Rec& r : list) out.push_back(toJson(r));
  return out;
}

Json General(const GeneralSettings& constG) {
  GeneralSettings g = constG;  // the byte accessors are not const
  Json j = Json::object();
  j["Test1Period"] = g.Test1Period();
  // Reserved byte ranges 1 to 7 and 14 to 15 are written raw between the named fields, so their
  // position in the output follows the block's layout.
  j["Reserved1"] = Bytes(&g.Bytes[1], 7);
  j["Test2Period"] = g.Test2Period();
  j["LineCheckPeriod"] = g.LineCheckPeriod();
  j["PriorityDialTime"] = g.PriorityDialTime();
  j["LineDialDelay"] = g.LineDialDelay();
  j["LineFlags"] = g.LineFlags();
  j["ServiceFlags"] = g.ServiceFlags();
  j["Reserved14"] = Bytes(&g.Bytes[14], 2);
  j["OperatorProfile"] = g.OperatorProfile();
  j["Params"] = Bytes(g.ParamsData(), kParamCount);
  return j;
}

// Body bytes 9 to 11 are written raw as "Reserved9" beside the named accessors.
Json Phone(const PhoneRec& p) {
  return Json{{"Name", Text(p.Name)},
              {"Dial", Text(p.Dial)},
              {"GsmPrefix", Text(p.GsmPrefix)},
              {"LinePrefix", Text(p.LinePrefix)},
              {"AutoNo", p.AutoNo()},
              {"Formats", p.Formats()},
              {"PhoneFlags", p.PhoneFlags()},
              {"Reserved9", Bytes(&p.Body[9], 3)}};
}

// Each destination nests its phones, so a phone's diff path runs through its destination's index.
Json Destination(const DestinationRec& d) {
  return Json{{"Name", Text(d.Name)},
              {"AutoNo", d.AutoNo()},
              {"DeliveryLimit", d.DeliveryLimit()},
              {"ConfirmWait", d.ConfirmWait()},
              {"DestFlags", d.DestFlags()},
              {"Reserved13", Bytes(&d.Body[13], 3)},
              {"Phones", List(d.Phones, Phone)}};
}

// "Count" is listed as stored, while the number of "Intervals" pairs uses the clamped count.
Json IntervalTable(const IntervalTableRec& t) {
  return Block(t)
      .Word("Kind", IntervalTableRec::kKind)
      .Word("Count", IntervalTableRec::kCount)
      .Pairs("Intervals", IntervalTableRec::kFirstInterval,
             Clamp(t.Count(), IntervalTableRec::kMaxIntervals), "Low", "Width")
      .Done();
}

// Names and Codes are written as matching tables of kKinds texts per row; the row count comes from
// Names, so Codes must have at least as many rows.
Json IntervalText(const IntervalTextRec& t) {
  Json names = Json::array(), codes = Json::array();
  for (size_t n = 0; n < t.Names.size(); ++n) {
    Json nameRow = Json::array(), codeRow = Json::array();
    for (size_t kind = 0; kind < IntervalTextRec::kKinds; ++kind) {
      nameRow.push_back(Text(t.Names[n][kind]));
      codeRow.push_back(Text(t.Codes[n][kind]));
    }
    names.push_back(std::move(nameRow));
    codes.push_back(std::move(codeRow));
  }
  return Json{{"Flags", t.Flags},
              {"Description", Text(t.Description)},
              {"Names", std::move(names)},
              {"Codes", std::move(codes)}};
}

// A relay item is not a NamedBlock, so it gets no "Name"; only three words are named, and the rest
// fall to "Words".
Json RelayItem(const RelayItemRec& r) {
  return WordsJson(r.Words.data(), r.Words.size())
      .Word("EventType", RelayItemRec::kEventType)
      .Word("Reaction", RelayItemRec::kReaction)
      .Word("Priority", RelayItemRec::kPriority)
      .Done();
}

// Only StepCount steps, clamped to kMaxSteps, are listed; later nonzero step words still show
// under "Words".
Json Reaction(const ReactionRec& r) {
  return Block(r)
      .Word("StepCount", ReactionRec::kStepCount)
      .Run("Steps", ReactionRec::kFirstStep, Clamp(r.StepCount(), ReactionRec::kMaxSteps))
      .Done();
}

Json Event(const EventRec& e) {
  return Block(e)
      .Word("Flags", EventRec::kFlags)
      .Word("Code", EventRec::kCode)
      .Word("Section", EventRec::kSection)
      .Word("Zone", EventRec::kZone)
      .Word("SmsNew", EventRec::kSmsNew)
      .Word("SmsRestore", EventRec::kSmsRestore)
      .Word("VoiceRestore", EventRec::kVoiceRestore)
      .Word("VoiceNew", EventRec::kVoiceNew)
      .Word("DestMask", EventRec::kDestMask)
      .Done();
}

// An SMS record has no named words: its name plus any nonzero words.
Json SmsString(const SmsStringRec& s) { return Block(s).Done(); }

Json User(const UserRec& u) {
  return Block(u)
      .Word("UserNumber", UserRec::kUserNumber)
      .Word("UserFlags", UserRec::kUserFlags)
      .Word("KeyPresent", UserRec::kKeyPresent)
      .Run("KeyBytes", UserRec::kFirstKeyByte, UserRec::kKeyBytes)
      .Done();
}

Json RemoteCtrl(const RemoteCtrlRec& r) {
  return Block(r).Word("PhoneMask", RemoteCtrlRec::kPhoneMask).Done();
}

Json TimeEvent(const TimeEventRec& t) {
  return Block(t)
      .Word("Day", TimeEventRec::kDay)
      .Word("Hour", TimeEventRec::kHour)
      .Word("Minute", TimeEventRec::kMinute)
      .Word("TargetEvent", TimeEventRec::kTargetEvent)
      .Done();
}

}  // namespace

// The key order here fixes the order of "show" output and of diff lines. RemoteCommandList and
// PhoneParamList are both written with the RemoteCtrl mapping.
Json ConfigurationToJson(const Configuration& c) {
  Json j = Json::object();
  j["GeneralSettings"] = General(c.General);
  j["OwnNumber"] = Text(c.OwnNumber);
  j["SmsCenterNumber"] = Text(c.SmsCenterNumber);
  j["BalanceOutNumber"] = Text(c.BalanceOutNumber);
  j["BalanceInNumber"] = Text(c.BalanceInNumber);
  Json phones = Json::array();
  for (const std::string& p : c.WorkPhones) phones.push_back(Text(p));
  j["WorkPhones"] = std::move(phones);
  j["UssdForwardNumber"] = Text(c.UssdForwardNumber);
  j["PinCode"] = Text(c.PinCode);
  j["AccessPassword"] = Text(c.AccessPassword);
  j["DeviceAddress"] = Text(c.DeviceAddress);
  j["ConfigStamp"] = Text(c.ConfigStamp);
  j["DestinationList"] = List(c.DestinationList, Destination);
  j["IntervalTableList"] = List(c.IntervalTableList, IntervalTable);
  j["IntervalTextList"] = List(c.IntervalTextList, IntervalText);
  Json relays = Json::array();
  // One inner array per relay list, so paths carry the list index and then the item index.
  for (const auto& items : c.RelayItemLists) relays.push_back(List(items, RelayItem));
  j["RelayItemLists"] = std::move(relays);
  j["ReactionList"] = List(c.ReactionList, Reaction);
  j["EventList"] = List(c.EventList, Event);
  j["SmsProfileList"] = List(c.SmsProfileList, SmsString);
  j["SmsSubstringList"] = List(c.SmsSubstringList, SmsString);
  j["SmsMessageList"] = List(c.SmsMessageList, SmsString);
  j["UserRecList"] = List(c.UserRecList, User);
  j["RemoteCommandList"] = List(c.RemoteCommandList, RemoteCtrl);
  j["PhoneParamList"] = List(c.PhoneParamList, RemoteCtrl);
  j["TimeEventList"] = List(c.TimeEventList, TimeEvent);
  j["RemoteCtrlModes"] = Numbers(c.RemoteCtrlModes);
  j["LoopOptions"] = Numbers(c.LoopOptions);
  j["RelayOptions"] = Numbers(c.RelayOptions);
  j["IndicationFlags"] = c.IndicationFlags;
  j["VoiceMessageLengths"] = Numbers(c.VoiceMessageLengths);
  j["DeviceSoftwareVersion"] = Numbers(c.DeviceSoftwareVersion);
  return j;
}

}  // namespace zv::cli
