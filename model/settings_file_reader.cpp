// Reading the settings file. Every item is read whole before it is stored, and a file that ends
// inside an item is refused as a whole: only a file that ends where a section would begin is an
// older file that lacks the later sections.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model/code_text.h"
#include "model/destination_removal.h"
#include "model/file_menu.h"
#include "model/interval_match.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "model/settings_file_layout.h"
#include "model/text_1251.h"

namespace zv {
namespace {

using namespace settings_file;

// Reads primitives; a read that finds too few bytes fails, marks the file as cut short, and
// every read after it fails as well.
class FileReader {
 public:
  explicit FileReader(std::istream& in) : in_(in) {}

  bool CutShort() const { return cutShort_; }

  bool Raw(void* p, size_t n) {
    in_.read(static_cast<char*>(p), std::streamsize(n));
    if (size_t(in_.gcount()) == n) return true;
    cutShort_ = true;
    return false;
  }
  bool Byte(uint8_t& b) { return Raw(&b, 1); }
  bool Le32(int32_t& v) {
    uint8_t b[4];
    if (!Raw(b, 4)) return false;
    v = int32_t(GetLe32(b));
    return true;
  }
  bool Text(std::string& s) {
    uint8_t length;
    if (!Byte(length)) return false;
    std::string text(length, '\0');
    if (!Raw(text.data(), length)) return false;
    s = std::move(text);
    return true;
  }
  template <size_t N>
  bool Words(std::array<int32_t, N>& words) {
    std::array<int32_t, N> read;
    for (int32_t& w : read)
      if (!Le32(w)) return false;
    words = read;
    return true;
  }
  template <class T, size_t N>
  bool Array(std::array<T, N>& a) {
    std::array<T, N> read;
    if (!Raw(read.data(), sizeof read)) return false;
    a = read;
    return true;
  }
  template <size_t N>
  bool TextArray(std::array<std::string, N>& texts) {
    std::array<std::string, N> read;
    for (std::string& s : read)
      if (!Text(s)) return false;
    texts = std::move(read);
    return true;
  }
  // Several texts in a row, stored only when all of them were read.
  template <class... S>
  bool Texts(S&... places) {
    std::array<std::string, sizeof...(S)> read;
    if (!TextArray(read)) return false;
    size_t i = 0;
    ((places = std::move(read[i++])), ...);
    return true;
  }

  // The list is emptied first; each element joins it only when it was read whole.
  template <class Rec>
  bool NamedBlockList(std::vector<Rec>& list) {
    uint8_t count;
    if (!Byte(count)) return false;
    list.clear();
    for (int i = 0; i < count; ++i) {
      Rec rec;
      if (!Words(rec.Words) || !Text(rec.Name)) return false;
      list.push_back(std::move(rec));
    }
    return true;
  }

  // The end of the file where a marker would begin is no damage: the section is missing.
  bool Marker(Marker which) {
    if (!cutShort_ && in_.peek() == std::char_traits<char>::eof()) return false;
    std::string text;
    return Text(text) && text == kMarkers[which];
  }

 private:
  std::istream& in_;
  bool cutShort_ = false;
};

bool ReadPhone(FileReader& f, PhoneRec& phone) {
  return f.Array(phone.Body) &&
         f.Texts(phone.Name, phone.Dial, phone.GsmPrefix, phone.LinePrefix);
}

bool ReadDestinations(FileReader& f, Configuration& c) {
  uint8_t count;
  if (!f.Byte(count)) return false;
  FreeAllDestinations(c);
  for (int d = 0; d < count; ++d) {
    DestinationRec dest;
    uint8_t phones;
    if (!f.Byte(phones) || !f.Array(dest.Body) || !f.Text(dest.Name)) return false;
    for (int p = 0; p < phones; ++p) {
      PhoneRec phone;
      if (!ReadPhone(f, phone)) return false;
      dest.Phones.push_back(std::move(phone));
    }
    c.DestinationList.push_back(std::move(dest));
  }
  return true;
}

bool ReadRelayItems(FileReader& f, Configuration& c) {
  for (auto& list : c.RelayItemLists) {
    uint8_t count;
    if (!f.Byte(count)) return false;
    list.clear();
    for (int i = 0; i < count; ++i) {
      RelayItemRec item;
      if (!f.Words(item.Words)) return false;
      list.push_back(item);
    }
  }
  return true;
}

bool ReadIntervalTexts(FileReader& f, std::vector<IntervalTextRec>& list) {
  uint8_t count;
  if (!f.Byte(count)) return false;
  list.clear();
  for (int i = 0; i < count; ++i) {
    IntervalTextRec rec;
    if (!f.Le32(rec.Flags) || !f.Text(rec.Description)) return false;
    for (int n = 0; n < IntervalTableRec::kMaxIntervals; ++n)
      for (int kind = 0; kind < IntervalTextRec::kKinds; ++kind)
        if (!f.Text(rec.Names[n][kind]) || !f.Text(rec.Codes[n][kind])) return false;
    list.push_back(std::move(rec));
  }
  return true;
}

// An older file keeps fewer template events before the loops' own events. The events of the
// current defaults file that it lacks are inserted, and the loops' sub-event slots move with
// them (their main slots stay as read).
void UpgradeTemplateEvents(Configuration& c, const DefaultsFile& defaults) {
  GeneralSettings& g = c.General;
  uint8_t m = g.Params(param::LoopSubSlot);
  for (int k = 1; k < kLoopCount; ++k) m = std::min(m, g.Params(param::LoopSubSlot + k));
  const int templates = c.GeneralEventCount;
  if (m >= templates) return;
  defaults.LoadTemplateEvents(c, true, m + 1);
  for (int k = 0; k < kLoopCount; ++k)
    g.Params(param::LoopSubSlot + k) = uint8_t(g.Params(param::LoopSubSlot + k) + templates - m);
}

// The main part, from the general block to the time events. False as soon as one item is
// cut short; the rest of the file is then missing as well.
bool ReadMainPart(FileReader& f, Configuration& c, const DefaultsFile& defaults, int version) {
  if (!f.Array(c.General.Bytes)) return false;
  if (!f.Texts(c.OwnNumber, c.SmsCenterNumber, c.BalanceOutNumber, c.BalanceInNumber) ||
      !f.TextArray(c.WorkPhones) || !f.Texts(c.PinCode, c.AccessPassword, c.DeviceAddress))
    return false;
  if (!ReadDestinations(f, c)) return false;
  if (!f.NamedBlockList(c.IntervalTableList)) return false;
  if (!ReadRelayItems(f, c)) return false;
  if (!f.NamedBlockList(c.ReactionList)) return false;
  if (!f.NamedBlockList(c.EventList)) return false;
  UpgradeTemplateEvents(c, defaults);
  if (!f.NamedBlockList(c.SmsProfileList) || !f.NamedBlockList(c.SmsSubstringList) ||
      !f.NamedBlockList(c.SmsMessageList) || !f.NamedBlockList(c.UserRecList))
    return false;
  if (!f.NamedBlockList(c.RemoteCommandList)) return false;
  if (version == kOldVersion)
    c.RemoteCommandList.resize(c.RemoteCommandList.size() + kOldVersionExtraCommands);
  return f.NamedBlockList(c.PhoneParamList) && f.NamedBlockList(c.TimeEventList);
}

// Without "_block5" the tables still need their texts: one generated record per table that
// has none.
void GenerateIntervalTexts(Configuration& c) {
  const std::string description = Utf8ToCp1251("Описание ");
  for (size_t i = c.IntervalTextList.size(); i < c.IntervalTableList.size(); ++i) {
    IntervalTextRec rec;
    rec.Flags = 6;
    rec.Description = description + std::to_string(i + 1);
    for (int n = 0; n < IntervalTableRec::kMaxIntervals; ++n)
      for (int kind = 0; kind < IntervalTextRec::kKinds; ++kind) {
        rec.Names[n][kind] = DefaultIntervalName(n);
        rec.Codes[n][kind] = kBlankIntervalCode;
      }
    c.IntervalTextList.push_back(std::move(rec));
  }
}

// The sections "_block5" to "_block10": each counts only when its marker matches and its
// content is whole; a missing section takes its defaults. Returns false when "_block8" is
// missing (the file is not one of this configurator and the configuration is back at its
// defaults).
bool ReadTail(FileReader& f, Configuration& c, const DefaultsFile& defaults) {
  {
    std::vector<IntervalTextRec> texts;
    std::string stamp;
    if (f.Marker(Block5) && ReadIntervalTexts(f, texts) && f.Text(stamp)) {
      c.IntervalTextList = std::move(texts);
      c.ConfigStamp = std::move(stamp);
    } else {
      GenerateIntervalTexts(c);
    }
  }
  {
    decltype(c.RemoteCtrlModes) modes;
    decltype(c.LoopOptions) options;
    if (f.Marker(Block6) && f.Array(modes) && f.Array(options)) {
      c.RemoteCtrlModes = modes;
      c.LoopOptions = options;
    }
  }
  {
    decltype(c.RelayOptions) options;
    std::string ussd;
    if (f.Marker(Block7) && f.Array(options) && f.Text(ussd)) {
      c.RelayOptions = options;
      c.UssdForwardNumber = std::move(ussd);
    }
  }
  bool ours = true;
  {
    uint8_t flags;
    if (f.Marker(Block8) && f.Byte(flags)) {
      c.IndicationFlags = flags;
    } else {
      SetDefaults(c, defaults);
      ours = false;
    }
  }
  {
    std::array<uint8_t, 2 * kVoiceMessages> raw;
    if (f.Marker(Block9) && f.Array(raw)) {
      for (int i = 0; i < kVoiceMessages; ++i) c.VoiceMessageLengths[i] = GetLe16(&raw[2 * i]);
    } else {
      c.VoiceMessageLengths.fill(0);
    }
  }
  {
    decltype(c.DeviceSoftwareVersion) version;
    if (f.Marker(Block10) && f.Array(version))
      c.DeviceSoftwareVersion = version;
    else
      c.DeviceSoftwareVersion = {0, 0};
  }
  return ours;
}

// A file with a header has "Ver" in its first four bytes, read as a zero-terminated text.
bool HasHeader(std::istream& in) {
  char first[5] = {};
  in.read(first, 4);
  const bool found = std::string_view(first).find("Ver") != std::string_view::npos;
  in.clear();
  in.seekg(0);
  return found;
}

}  // namespace

SettingsFileStatus ReadSettingsFile(Configuration& c, const DefaultsFile& defaults,
                                    std::istream& in, const std::string& path) {
  SetDefaults(c, defaults);
  FileReader f(in);
  // A file without the header predates versions; its remote commands are read as in the
  // current version, and the list is padded below to the commands of the defaults file.
  int version = kVersion;
  if (HasHeader(in)) {
    std::string header;
    uint8_t byte = 0;
    if (!f.Text(header) || !f.Byte(byte)) return SettingsFileStatus::Damaged;
    if (byte != kVersion && byte != kOldVersion) return SettingsFileStatus::OtherVersion;
    version = byte;
  }
  c.CurrentFileName = path;
  if (!ReadMainPart(f, c, defaults, version)) return SettingsFileStatus::Damaged;
  const bool ours = ReadTail(f, c, defaults);
  if (f.CutShort()) return SettingsFileStatus::Damaged;
  if (c.RemoteCommandList.size() < size_t(c.RemoteCommandCount))
    c.RemoteCommandList.resize(size_t(c.RemoteCommandCount));
  if (c.PhoneParamList.size() < size_t(c.PhoneParamCount))
    c.PhoneParamList.resize(size_t(c.PhoneParamCount));
  return ours ? SettingsFileStatus::Read : SettingsFileStatus::Foreign;
}

std::string DamagedSettingsFileMessage(const std::string& path) {
  return "Файл " + FileNameOf(path) + " повреждён или не является файлом настроек.";
}

SettingsFileStatus OpenSettingsFile(Configuration& c, const DefaultsFile& defaults,
                                    const std::string& path, Feedback& feedback) {
  // Read into a configuration of its own: whatever goes wrong leaves the caller's as it was.
  Configuration read;
  SettingsFileStatus status = SettingsFileStatus::Missing;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in;
    // Only a regular file: a folder or a device would read as an empty or endless file.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    status = in.is_open() ? ReadSettingsFile(read, defaults, in, path)
                          : SettingsFileStatus::Damaged;
  }
  switch (status) {
    case SettingsFileStatus::Read:
      c = std::move(read);
      break;
    case SettingsFileStatus::Foreign:  // such a file leaves the defaults behind
      c = std::move(read);
      feedback.Error(kSettingsForeignFile);
      break;
    case SettingsFileStatus::OtherVersion:
      feedback.Error(kSettingsWrongVersion);
      break;
    case SettingsFileStatus::Damaged:
      feedback.Error(DamagedSettingsFileMessage(path));
      break;
    case SettingsFileStatus::Missing:
      feedback.Error(kSettingsCannotOpen + path);
      break;
  }
  return status;
}

}  // namespace zv
