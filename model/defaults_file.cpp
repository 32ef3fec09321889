#include "model/defaults_file.h"

// Bytes pass through unconverted: the file is Windows-1251 and so is the model.
#define SI_NO_CONVERSION
// The packaged header keeps its template bodies behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include "model/code_text.h"
#include "model/defaults_crc.h"
#include "model/interval_match.h"
#include "model/replace_file.h"
#include "model/text_1251.h"

namespace zv {
namespace {

constexpr int kMaxProfiles = 49;
constexpr int kMaxTemplateEvents = 29;
constexpr int kMaxSmsTexts = 49;
constexpr int kFirstDefinedCode = 151;
constexpr int kLastDefinedCode = 255;
constexpr int kReactionCount = 7;

const char* const kCrcKey = "$CRC";

// Texts of the product are written in UTF-8 here; the model keeps Windows-1251.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

std::string Trim(const std::string& s) {
  const char* const ws = " \t\r\n";
  const size_t first = s.find_first_not_of(ws);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

// Non-Unicode mode passes Windows-1251 bytes through untouched; the comparison of section and
// key names ignores ASCII case. No spaces around "=": a "$CRC = N" line would put its number
// into the summed tokens.
void Configure(CSimpleIniA& ini) {
  ini.SetUnicode(false);
  ini.SetMultiKey(false);
  ini.SetMultiLine(false);
  ini.SetSpaces(false);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// One reading step: the file is read once and closed; a missing file reads as empty.
class IniReader {
 public:
  explicit IniReader(const std::string& path) {
    Configure(ini_);
    std::string text;
    if (ReadWholeFile(path, text)) ini_.LoadData(text);
  }
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& def) const {
    const char* v = ini_.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? Trim(v) : def;
  }

 private:
  CSimpleIniA ini_;
};

// Stores the integrity value of the text as it will be written (its own token is not summed);
// true when the written text will pass the check.
bool Seal(CSimpleIniA& ini) {
  ini.SetValue(kCrcKey, kCrcKey, "0");
  std::string draft;
  ini.Save(draft);
  ini.SetValue(kCrcKey, kCrcKey, std::to_string(DefaultsCrcOfText(draft)).c_str());
  std::string sealed;  // Save appends
  ini.Save(sealed);
  const DefaultsCrcReading reading = ReadDefaultsCrcText(sealed);
  return reading.Stored == long(reading.Computed);
}

void MoveSectionToEnd(CSimpleIniA& ini, const char* section) {
  CSimpleIniA::TNamesDepend keys;
  ini.GetAllKeys(section, keys);
  keys.sort(CSimpleIniA::Entry::LoadOrder());
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& key : keys)
    if (std::string(key.pItem) != kCrcKey)
      entries.emplace_back(key.pItem, ini.GetValue(section, key.pItem, ""));
  ini.Delete(section, nullptr, true);
  for (const auto& [key, value] : entries) ini.SetValue(section, key.c_str(), value.c_str());
}

// Not there at all, as opposed to there but unreadable (no permission, a loop of links).
bool IsMissing(const std::string& path) {
  std::error_code ec;
  return std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found;
}

// One writing step: read the file, apply `change`, optionally store the new integrity value,
// and rewrite the file only when its content changes. With `mustExist` a missing file is left
// missing (nothing to keep intact).
bool ModifyFile(const std::string& path, bool mustExist, bool withIntegrity,
                const std::function<void(CSimpleIniA&)>& change) {
  std::string original;
  const bool exists = ReadWholeFile(path, original);
  if (!exists) {
    if (!IsMissing(path)) return false;  // present but unreadable
    if (mustExist) return true;          // nothing to change in a missing file
  }
  CSimpleIniA ini;
  Configure(ini);
  if (exists && ini.LoadData(original) < 0) return false;
  std::string before;
  ini.Save(before);
  if (!before.empty() && before.back() != '\n') before += '\n';
  change(ini);
  if (withIntegrity && !Seal(ini)) {
    // The check takes the last "$CRC=" token of the file: another one after the section
    // "$CRC" (a key of that name elsewhere, say) would win. The section then goes last.
    MoveSectionToEnd(ini, kCrcKey);
    if (!Seal(ini)) return false;
  }
  std::string after;
  if (ini.Save(after) < 0) return false;
  if (!after.empty() && after.back() != '\n') after += '\n';  // end the last line
  // Nothing changed: leave the file as it is, unless its value has to be written anew (lines
  // the reader ignores still count in the file's own value).
  const bool intact = !withIntegrity || [&] {
    const DefaultsCrcReading reading = ReadDefaultsCrcText(original);
    return reading.Stored == long(reading.Computed);
  }();
  if (exists && after == before && intact) return true;
  std::string reason;
  return ReplaceFileContents(path, after, reason);
}

std::string Number(int n) { return std::to_string(n); }

// Reads two numbers as "%u,%u" does; a number that cannot be read stays 255.
void ReadIntervalBounds(const std::string& text, uint32_t& low, uint32_t& high) {
  low = high = 255;
  size_t end = 0;
  if (!ReadUnsigned(text, 0, low, end) || end >= text.size() || text[end] != ',') return;
  ReadUnsigned(text, end + 1, high, end);
}

struct BuiltInReaction {
  const char* Name;
  const char* Code;
};
constexpr std::array<BuiltInReaction, kReactionCount> kBuiltInReactions = {{
    {"Вкл. непрерывно", "1, 153"},
    {"Меандр 1", "2, 138, 10"},
    {"Меандр 2", "2, 148, 20"},
    {"Меандр 3", "2, 133, 20"},
    {"Меандр 4", "4, 133, 5, 133, 20"},
    {"Меандр 5", "2, 129, 1"},
    {"Выкл.", "1, 25"},
}};

struct FixedSmsProfile {
  const char* Key;
  const char* Default;
};
constexpr std::array<FixedSmsProfile, 8> kFixedSmsProfiles = {{
    {"s_hsrl", "%(prfHSRL)"},
    {"s_user", "%(prfUser)"},
    {"s_dest", "%(prfDest)"},
    {"s_commn", "%(prfCommn)"},
    {"s_answok", "%(insCmd): Ok;"},
    {"s_answerr", "%(insCmd): Error;"},
    {"s_smshead", "<%(insNumM),%(insNumC)>"},
    {"s_answhead", "<%(inscHours):%(inscMin):%(inscSec)>"},
}};

// Entry 0 of the interval lists: the loop switched off.
void AddIntervalEntryZero(Configuration& c) {
  IntervalTableRec table;
  table.Kind() = 0;
  table.Count() = 1;
  table.Low(0) = 0;
  table.Width(0) = 65535;
  IntervalTextRec text;
  text.Flags = 39;
  text.Description = Cp("Шлейф отключен");
  text.Names[0].fill(Cp("Норма "));
  c.IntervalTableList.push_back(table);
  c.IntervalTextList.push_back(text);
}

// One table section; false when the series ends here.
bool LoadIntervalSection(const IniReader& ini, const std::string& section, Configuration& c) {
  const std::string name = ini.Get(section, "Name", "0");
  if (name == "0") return false;
  IntervalTableRec table;
  IntervalTextRec text;
  text.Description = name;
  const long type = std::strtol(ini.Get(section, "Type", "0").c_str(), nullptr, 10);
  const int kind = type != 0 ? 1 : 0;
  text.Flags = kind << 4;
  table.Kind() = kind;
  for (int m = 1; m <= IntervalTableRec::kMaxIntervals; ++m) {
    const std::string val = "Val" + Number(m);
    const std::string value = ini.Get(section, val, "0");
    if (value == "0") break;
    uint32_t low = 0, high = 0;
    ReadIntervalBounds(value, low, high);
    const int n = m - 1;
    table.Low(n) = int32_t(low);
    table.Width(n) = int32_t(high - low);
    table.Count() += 1;
    text.Names[n].fill(DefaultIntervalName(n));
    text.Codes[n].fill(kBlankIntervalCode);
    auto apply = [&](const char* suffix, const std::function<void(const std::string&)>& set) {
      static const std::string kAbsent("\x01");
      const std::string v = ini.Get(section, val + suffix, kAbsent);
      if (v != kAbsent) set(v);
    };
    // Kinds: 0 control, 1 guard, 2 fire.
    apply("_Name", [&](const std::string& v) { text.Names[n].fill(v); });
    apply("_NameCont", [&](const std::string& v) { text.Names[n][0] = v; text.Flags |= 4; });
    apply("_NameGuard", [&](const std::string& v) { text.Names[n][1] = v; text.Flags |= 2; });
    apply("_NameFire", [&](const std::string& v) { text.Names[n][2] = v; text.Flags |= 1; });
    apply("_Code", [&](const std::string& v) { text.Codes[n][0] = v; });
    apply("_CodeCont", [&](const std::string& v) { text.Codes[n][0] = v; });
    apply("_CodeGuard", [&](const std::string& v) { text.Codes[n][1] = v; });
    apply("_CodeFire", [&](const std::string& v) { text.Codes[n][2] = v; });
  }
  if (table.Count() > 0) {
    c.IntervalTableList.push_back(table);
    c.IntervalTextList.push_back(text);
  }
  return true;
}

void LoadRemoteSeries(const IniReader& ini, const std::string& section,
                      std::vector<RemoteCtrlRec>& records, std::vector<NamedEntry>& entries,
                      int& count) {
  records.clear();
  entries.clear();
  for (int n = 1;; ++n) {
    const std::string name = ini.Get(section, "Name" + Number(n), "null");
    if (name == "null") break;
    entries.push_back({name, ini.Get(section, "Form" + Number(n), ""), n});
    records.push_back(RemoteCtrlRec{});
  }
  count = int(entries.size());
}

}  // namespace

DefaultsFile::DefaultsFile(std::string path) : path_(std::move(path)) {}

std::string DefaultsFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
  return IniReader(path_).Get(section, key, def);
}

long DefaultsFile::ReadInt(const std::string& section, const std::string& key, long def) const {
  static const std::string kAbsent("\x01");
  const std::string v = ReadString(section, key, kAbsent);
  if (v == kAbsent) return def;
  return std::strtol(v.c_str(), nullptr, 10);  // not a number reads as 0
}

bool DefaultsFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) {
  return ModifyFile(path_, false, false, [&](CSimpleIniA& ini) {
    ini.SetValue(section.c_str(), key.c_str(), value.c_str());
  });
}

bool DefaultsFile::EraseSection(const std::string& section) {
  return ModifyFile(path_, true, false,
                    [&](CSimpleIniA& ini) { ini.Delete(section.c_str(), nullptr, true); });
}

bool DefaultsFile::WriteIntegrityValue() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return false;
  return ModifyFile(path_, true, true, [](CSimpleIniA&) {});
}

std::vector<NamedEntry> DefaultsFile::LoadOperatorProfiles() const {
  // Section "0" would shadow the entry "Другой"; it is never kept.
  ModifyFile(path_, true, true, [](CSimpleIniA& ini) { ini.Delete("0", nullptr, true); });
  std::vector<NamedEntry> profiles;
  profiles.push_back({Cp("Другой"), "", 0});
  const IniReader ini(path_);
  for (int n = 1; n <= kMaxProfiles; ++n) {
    const std::string name = ini.Get(Number(n), "Name", "null");
    if (name != "null") profiles.push_back({name, "", n});
  }
  return profiles;
}

DefaultsFile::OperatorNumbers DefaultsFile::ReadOperatorProfile(int profile) const {
  const IniReader ini(path_);
  const std::string section = Number(profile);
  return {ini.Get(section, "ServNum", ""), ini.Get(section, "OutNum", ""),
          ini.Get(section, "InbNum", "")};
}

bool DefaultsFile::SaveOperatorProfile(int profile, const std::string& name,
                                       const OperatorNumbers& numbers) {
  if (saving_) return false;
  saving_ = true;
  const std::string section = Number(profile);
  const bool ok = ModifyFile(path_, false, true, [&](CSimpleIniA& ini) {
    ini.SetValue(section.c_str(), "Name", name.c_str());
    ini.SetValue(section.c_str(), "ServNum", numbers.ServNum.c_str());
    ini.SetValue(section.c_str(), "OutNum", numbers.OutNum.c_str());
    ini.SetValue(section.c_str(), "InbNum", numbers.InbNum.c_str());
  });
  saving_ = false;
  return ok;
}

void DefaultsFile::LoadIntervalTables(Configuration& c) const {
  c.IntervalTableList.clear();
  c.IntervalTextList.clear();
  AddIntervalEntryZero(c);
  const IniReader ini(path_);
  for (const char* prefix : {"IntervalDef", "IntervalCustom"})
    for (int n = 1; LoadIntervalSection(ini, prefix + Number(n), c); ++n) {
    }
}

void DefaultsFile::LoadReactions(Configuration& c) const {
  c.ReactionList.clear();
  const IniReader ini(path_);
  for (int n = 1; n <= kReactionCount; ++n) {
    ReactionRec reaction;
    reaction.Name = ini.Get("RelayReaction", "Name" + Number(n), Cp(kBuiltInReactions[n - 1].Name));
    ParseCodeText(reaction, ini.Get("RelayReaction", "Val" + Number(n), kBuiltInReactions[n - 1].Code));
    c.ReactionList.push_back(reaction);
  }
}

int DefaultsFile::LoadTemplateEvents(Configuration& c, bool insert, int firstNumber) const {
  const IniReader ini(path_);
  int count = 0;
  for (int n = 1; n <= kMaxTemplateEvents; ++n) {
    const std::string name = ini.Get("defEvent", "Name" + Number(n), "0");
    if (name == "0") break;
    ++count;
    EventRec event;
    event.Name = name;
    ParseCodeText(event, ini.Get("defEvent", "Event" + Number(n), kBlankEventCode));
    if (!insert) {
      c.EventList.push_back(event);
    } else if (n >= firstNumber) {
      const size_t at = std::min(size_t(n - 1), c.EventList.size());
      c.EventList.insert(c.EventList.begin() + std::ptrdiff_t(at), event);
    }
  }
  c.GeneralEventCount = count;
  return count;
}

void DefaultsFile::LoadSmsTemplates(Configuration& c) const {
  const IniReader ini(path_);
  auto record = [](const std::string& text) {
    SmsStringRec r;
    r.Name = text;
    return r;
  };
  c.SmsProfileList.clear();
  for (const auto& fixed : kFixedSmsProfiles)
    c.SmsProfileList.push_back(record(ini.Get("SmsProfile", fixed.Key, fixed.Default)));
  for (int n = 1;; ++n) {
    const std::string text = ini.Get("SmsProfile", "s_" + Number(n), "");
    if (text.empty()) break;
    c.SmsProfileList.push_back(record(text));
  }
  auto loadNumbered = [&](const char* section, std::vector<SmsStringRec>& list) {
    list.clear();
    for (int n = 1; n <= kMaxSmsTexts; ++n) {
      const std::string text = ini.Get(section, "s_" + Number(n), "0");
      if (text != "0") list.push_back(record(text));
    }
  };
  loadNumbered("SmsSubString", c.SmsSubstringList);
  loadNumbered("SmsString", c.SmsMessageList);
}

void DefaultsFile::LoadCodeDefines(Configuration& c) const {
  c.CodeDefineList.clear();
  const IniReader ini(path_);
  for (int code = kFirstDefinedCode; code <= kLastDefinedCode; ++code) {
    const std::string text = ini.Get("CodeDefine", "c_" + Number(code), "0");
    if (text == "0") break;
    CodeDefineRec r;
    r.Code() = code;
    r.Name = text;
    c.CodeDefineList.push_back(r);
  }
}

void DefaultsFile::LoadRemoteEntries(Configuration& c) const {
  const IniReader ini(path_);
  LoadRemoteSeries(ini, "Command", c.RemoteCommandList, c.RemoteCommandEntries,
                   c.RemoteCommandCount);
  LoadRemoteSeries(ini, "Control", c.PhoneParamList, c.PhoneParamEntries, c.PhoneParamCount);
}

std::string DefaultsFile::DefaultAccessPassword() const {
  // No password is built into the program: without the key the default is empty, and the
  // engineer sets one before programming a device.
  return ReadString("Settings", "AccessPassword", "");
}

}  // namespace zv
