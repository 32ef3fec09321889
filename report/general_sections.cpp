// The report's sections of the pages "Общие" and "Адресаты".
#include <algorithm>

#include "model/destination_rules.h"
#include "model/period.h"
#include "model/phone_rules.h"
#include "report/report_parts.h"

namespace zv::report_parts {
namespace {

std::string ProfileName(const Configuration& c) {
  // The profile is found by its Number; when nothing matches, the cell stays empty.
  for (const NamedEntry& profile : c.OperatorProfiles)
    if (profile.Number == c.General.OperatorProfile()) return Text(profile.Name);
  return {};
}

// The voice repeat box: "entry: repeats" of the general table entry the phone names.
std::string VoiceRepeatText(const Configuration& c, const PhoneRec& phone) {
  // The low four bits pick the entry of the voice repeat table. Flags 0x23 give entry 3 and the
  // text "3: " followed by the value of param VoiceRepeatTable + 3. Entries at or above
  // kVoiceRepeatChoices leave the cell empty.
  const int entry = phone.PhoneFlags() & 0x0F;
  if (entry >= destination_text::kVoiceRepeatChoices) return {};
  return std::to_string(entry) + ": " + std::to_string(c.General.Params(param::VoiceRepeatTable + entry));
}

ReportTable DestinationFields(const DestinationRec& d) {
  using namespace destination_text;
  // The destination name serves both as the table title and as its first field.
  Fields f(Text(d.Name));
  f.Add(kDestName, Text(d.Name));
  f.Flags(kDestFlags, d.DestFlags());
  const int mode = DeliveryModeIndex(d.DestFlags());
  f.Add(kDeliveryMode, Item(kDeliveryModeItems, mode));
  // The confirmation wait row appears only for delivery mode index 1; every other mode leaves it
  // out.
  if (mode == 1) f.Add(kConfirmWait, ConfirmWaitText(d.ConfirmWait()));
  f.Add(kDeliveryLimit, Item(kDeliveryLimitItems, DeliveryLimitIndexOf(d.DeliveryLimit())));
  return f.Take();
}

// The phones side by side, their options one a row, as many phones to a table as fit across a
// page.
constexpr size_t kPhonesPerTable = 4;

std::vector<ReportTable> PhoneTables(const Configuration& c, const DestinationRec& d) {
  using namespace destination_text;
  std::vector<ReportTable> tables;
  // Six phones give two tables, one for phones 0 to 3 and one for phones 4 and 5. A destination
  // with no phones gives no phone table.
  for (size_t first = 0; first < d.Phones.size(); first += kPhonesPerTable) {
    const size_t end = std::min(d.Phones.size(), first + kPhonesPerTable);
    ReportTable t;
    t.Header = {Label(kPhoneName)};
    // Each inner vector is one option row that starts with its label. The values array below is
    // paired with these rows by index, so both must keep the same ten entries in the same order.
    std::vector<std::vector<std::string>> rows = {
        {Label(kDial)},           {Label(kGsmPrefix)},     {Label(kLinePrefix)},
        {Label(kChannel)},        {Label(kGsmFormat)},     {Label(kLineFormat)},
        {kBusyDetection.Caption}, {kOffHookWait.Caption},  {Label(kVoiceRepeats)},
        {kPhoneOff.Caption}};
    for (size_t i = first; i < end; ++i) {
      const PhoneRec& p = d.Phones[i];
      const uint8_t flags = p.PhoneFlags();
      t.Header.push_back(Text(p.Name));
      const std::string values[] = {Text(p.Dial),
                                    Text(p.GsmPrefix),
                                    Text(p.LinePrefix),
                                    (flags & kCellularBit) ? kCellular : kWired,
                                    GsmFormatText(GsmFormatCode(p)),
                                    LineFormatText(LineFormatCode(p)),
                                    YesNo(flags & (1u << kBusyDetection.Bit)),
                                    YesNo(flags & (1u << kOffHookWait.Bit)),
                                    VoiceRepeatText(c, p),
                                    YesNo(flags & kPhoneDisabledBit)};
      // Row r receives value r of this phone, so each phone adds one column to every row.
      for (size_t row = 0; row < rows.size(); ++row) rows[row].push_back(values[row]);
    }
    t.Rows = std::move(rows);
    tables.push_back(std::move(t));
  }
  return tables;
}

}  // namespace

ReportSection GeneralSection(const Configuration& c, const ReportOptions& options) {
  using namespace general_text;
  const GeneralSettings& g = c.General;
  Fields f;
  // Only the PIN code and the engineer password pass through Secret with the report options; every
  // other field is written as stored.
  f.Add(kPinCode, Secret(Text(c.PinCode), options))
      .Add(kDeviceAddress, Text(c.DeviceAddress))
      .Add(kProfile, ProfileName(c))
      .Add(kOwnNumber, Text(c.OwnNumber))
      .Add(kSmsCenter, Text(c.SmsCenterNumber))
      .Add(kBalanceOut, Text(c.BalanceOutNumber))
      .Add(kBalanceIn, Text(c.BalanceInNumber))
      .Add(kTest1Period, FormatPeriodCode(g.Test1Period()))
      .Add(kTest2Period, FormatPeriodCode(g.Test2Period()))
      .Add(kLineCheckPeriod, FormatPeriodCode(g.LineCheckPeriod()))
      .Add(kPriorityDialTime, FormatPeriod(g.PriorityDialTime(), PeriodUnit::Minutes))
      .Add(kLineDialDelay, FormatPeriod(g.LineDialDelay(), PeriodUnit::Seconds))
      .Flags(kLineFlags, g.LineFlags())
      .Flags(kServiceFlags, g.ServiceFlags())
      .Add(programming_text::kEngineerPassword, Secret(Text(c.AccessPassword), options));
  return {"Общие", {f.Take()}};
}

ReportSection DestinationsSection(const Configuration& c) {
  ReportSection s{"Адресаты", {}};
  for (const DestinationRec& d : c.DestinationList) {
    // Each destination adds its field table followed by its phone tables, so the tables appear in
    // DestinationList order.
    s.Tables.push_back(DestinationFields(d));
    for (ReportTable& phones : PhoneTables(c, d)) s.Tables.push_back(std::move(phones));
  }
  return s;
}

}  // namespace zv::report_parts
