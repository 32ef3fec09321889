// The report's sections of the pages "Пользователи", "Голос. сообщения", "Индикация" and
// "Управление".
#include <algorithm>
#include <cstdio>

#include "model/remote_rules.h"
#include "model/user_rules.h"
#include "model/voice_rules.h"
#include "report/report_parts.h"

namespace zv::report_parts {
namespace {

std::string UserPassword(const UserRec& user, const ReportOptions& options) {
  // The password cell is taken from user.Name. When that is empty but HasKeptPassword holds, it
  // prints the kept-password text, not a blank.
  if (user.Name.empty() && HasKeptPassword(user)) return user_text::kKeptPassword;
  return Secret(Text(user.Name), options);
}

std::string KeyCode(const UserRec& user, const ReportOptions& options) {
  // Only users with a key present get a code, and it is hidden unless WithSecrets is set.
  return user.KeyPresent() ? Secret(KeyCodeText(user), options) : "";
}

// The name a remote-control record has in the page's tree.
std::string EntryName(const std::vector<NamedEntry>& entries, size_t i, const char* spare) {
  // Records beyond the named entries get the spare text plus their 1-based number: i = 5 gives
  // spare followed by "6".
  return i < entries.size() ? Text(entries[i].Name) : spare + std::to_string(i + 1);
}

std::string BoundPhones(int32_t mask) {
  std::string phones;
  for (int p = 0; p < kWorkPhones; ++p) {
    // Bit 0x80 is phone 1, 0x40 is phone 2, and so on: mask 0xA0 gives phones 1 and 3. Bits below
    // the first kWorkPhones are ignored.
    if (!(mask & (0x80 >> p))) continue;
    if (!phones.empty()) phones += ", ";
    phones += PhoneItemText(p + 1);
  }
  return phones;
}

// The modes of the call-control item: each bound phone with what its call does.
std::string PhoneModes(const Configuration& c, int32_t mask) {
  std::string modes;
  for (int p = 0; p < kWorkPhones; ++p) {
    if (!(mask & (0x80 >> p))) continue;
    // The mode comes from the bound phone's own byte, not from the record.
    const uint8_t mode = c.RemoteCtrlModes[size_t(p)];
    if (!modes.empty()) modes += "; ";
    modes += PhoneItemText(p + 1) + ": ";
    // A mode that runs manual start prints item 0. Any other mode prints item 1 and the user (mode
    // & kModeUserMask) + 1, so a masked value of 0 gives user 1.
    modes += RunsManualStart(mode) ? remote_text::kModeItems[0]
                                   : std::string(remote_text::kModeItems[1]) + ", " +
                                         remote_text::kUser + " " + std::to_string((mode & kModeUserMask) + 1);
  }
  return modes;
}

ReportTable CommandTable(const Configuration& c, const ReportOptions& options) {
  ReportTable t;
  t.Caption = remote_text::kCommands;
  t.Header = {remote_text::kCommands, Label(remote_text::kBindingTo), Label(remote_text::kPassword)};
  // Counting up to the longer of the two lists gives a row to every name and to every record. A
  // name without a record gets empty cells; a record without a name gets a spare name.
  const size_t count = std::max(c.RemoteCommandEntries.size(), c.RemoteCommandList.size());
  for (size_t i = 0; i < count; ++i) {
    const bool record = i < c.RemoteCommandList.size();
    const RemoteCtrlRec* r = record ? &c.RemoteCommandList[i] : nullptr;
    t.Rows.push_back({EntryName(c.RemoteCommandEntries, i, remote_text::kSpareCommand),
                      r ? BoundPhones(r->PhoneMask()) : "", r ? Secret(Text(r->Name), options) : ""});
  }
  return t;
}

ReportTable PhoneParamTable(const Configuration& c) {
  ReportTable t;
  t.Caption = remote_text::kPhoneParams;
  t.Header = {remote_text::kPhoneParams, Label(remote_text::kBindingTo)};
  const size_t count = std::max(c.PhoneParamEntries.size(), c.PhoneParamList.size());
  for (size_t i = 0; i < count; ++i) {
    std::string bound;
    if (i < c.PhoneParamList.size()) {
      const int32_t mask = c.PhoneParamList[i].PhoneMask();
      // Only the call-control item lists each phone with its mode; every other item lists just the
      // bound phones.
      bound = i == size_t(kCallControlItem) ? PhoneModes(c, mask) : BoundPhones(mask);
    }
    t.Rows.push_back({EntryName(c.PhoneParamEntries, i, remote_text::kSpareParam), bound});
  }
  return t;
}

}  // namespace

ReportSection UsersSection(const Configuration& c, const ReportOptions& options) {
  ReportTable t;
  t.Header = {"N", user_text::kUsers, "1", "2", "3", "4", user_text::kKeyColumn,
              Label(user_text::kPassword), Label(user_text::kTouchMemory),
              Label(user_text::kResetsManualStart.Caption)};
  for (const UserRec& user : c.UserRecList) {
    std::vector<std::string> row = {std::to_string(user.UserNumber()), UserDisplayName(user.UserNumber())};
    // One "+" cell per loop column, 1 to kLoopColumns, from ControlsLoop.
    for (int column = 1; column <= kLoopColumns; ++column) row.push_back(Plus(ControlsLoop(user, column)));
    row.push_back(Plus(user.KeyPresent() != 0));
    row.push_back(UserPassword(user, options));
    row.push_back(KeyCode(user, options));
    row.push_back(Plus(user.UserFlags() & (1 << user_text::kResetsManualStart.Bit)));
    t.Rows.push_back(std::move(row));
  }
  Fields f;
  f.Flag(user_text::kAndLogic, c.General.LineFlags());
  // The AND-logic flag table comes before the user table in the section.
  return {user_text::kUsers, {f.Take(), std::move(t)}};
}

ReportSection VoiceSection(const Configuration& c) {
  ReportTable t;
  t.Header = {"N", voice_text::kComment, voice_text::kDuration};
  // Messages are numbered from 1, while the name and length arrays are read at n − 1.
  for (int n = 1; n <= VoiceCount(c); ++n) {
    char seconds[32];
    // Seconds are printed with two decimals and the suffix as written: a value of 1.5 gives
    // "1.50c".
    std::snprintf(seconds, sizeof seconds, "%.2fc", VoiceSeconds(c.VoiceMessageLengths[size_t(n - 1)]));
    t.Rows.push_back({std::to_string(n), Text(c.VoiceMessageNames[size_t(n - 1)]), seconds});
  }
  return {"Голос. сообщения", {std::move(t)}};
}

ReportSection IndicationSection(const Configuration& c) {
  using namespace indication_text;
  Fields shown(Label(kShownGroup)), sounds(Label(kSoundGroup)), variant;
  // The shown group and the sound group read different bits of the same IndicationFlags byte. The
  // link-loss row comes from the line flags instead.
  shown.Flags(kShownFlags, c.IndicationFlags);
  sounds.Flags(kSoundFlags, c.IndicationFlags).Flag(kLinkLoss, c.General.LineFlags());
  // The variant text is item 1 when kVariantBit is set in the service flags, and item 0 otherwise.
  variant.Add(kVariantGroup, kVariants[(c.General.ServiceFlags() & kVariantBit) ? 1 : 0]);
  return {"Индикация", {shown.Take(), sounds.Take(), variant.Take()}};
}

ReportSection RemoteControlSection(const Configuration& c, const ReportOptions& options) {
  Fields phones(remote_text::kWorkPhones);
  for (int p = 0; p < kWorkPhones; ++p)
    phones.Add((remote_text::kWorkPhone + std::to_string(p + 1)).c_str(), Text(c.WorkPhones[size_t(p)]));
  phones.Add(remote_text::kUssdForward, Text(c.UssdForwardNumber));
  phones.Flags(remote_text::kServiceFlags, c.General.ServiceFlags());
  // Tables are ordered command table, phone parameters, then the work-phone fields.
  return {"Управление", {CommandTable(c, options), PhoneParamTable(c), phones.Take()}};
}

}  // namespace zv::report_parts
