// Writing the settings file, version 3: the header, the main part and the marked sections in
// their fixed order.
#include <cstring>

#include "model/replace_file.h"
#include "model/settings_file.h"
#include "model/settings_file_layout.h"

namespace zv {
namespace {

using namespace settings_file;

// Appends the primitive encodings; the first text or list that does not fit its length byte
// is remembered as the reason the file cannot be written.
class FileBuilder {
 public:
  // Bytes grows in write order. Writing goes on after a failure, so Bytes counts only when Error
  // is empty.
  std::string Bytes;
  std::string Error;

  void Byte(uint8_t b) { Bytes.push_back(char(b)); }
  void Raw(const void* p, size_t n) { Bytes.append(static_cast<const char*>(p), n); }
  // The cast to uint32_t keeps the bit pattern, so a negative value such as -1 reaches SetLe32 as
  // 0xFFFFFFFF.
  void Le32(int32_t v) {
    uint8_t b[4];
    SetLe32(b, uint32_t(v));
    Raw(b, 4);
  }
  void Le16(uint16_t v) {
    uint8_t b[2];
    SetLe16(b, v);
    Raw(b, 2);
  }
  // A text is one length byte followed by its characters. `where` only names the place in the
  // error message.
  void Text(const std::string& s, const std::string& where) {
    if (s.size() > size_t(kMaxText))
      Fail("Текст длиннее 255 символов не помещается в файл: " + where);
    Byte(uint8_t(s.size()));
    Raw(s.data(), s.size());
  }
  void Count(size_t n, const std::string& where) {
    if (n > size_t(kMaxCount)) Fail("Больше 255 записей не помещается в файл: " + where);
    Byte(uint8_t(n));
  }
  // There is no count before the words, so a reader has to know N from the record type.
  template <size_t N>
  void Words(const std::array<int32_t, N>& words) {
    for (int32_t w : words) Le32(w);
  }
  // The count byte comes first, then each record's fixed words followed by its name. An error
  // names the record from 1, e.g. "события, запись 3".
  template <class Rec>
  void NamedBlockList(const std::vector<Rec>& list, const std::string& what) {
    Count(list.size(), what);
    for (size_t i = 0; i < list.size(); ++i) {
      Words(list[i].Words);
      Text(list[i].Name, what + ", запись " + std::to_string(i + 1));
    }
  }

 private:
  // Only the earliest reason is kept, so the message points at the first field that did not fit.
  void Fail(const std::string& reason) {
    if (Error.empty()) Error = reason;
  }
};

// Each destination writes its phone count before its body and name, and its phones follow after
// them. A reader needs that count before the phones start.
void WriteDestinations(FileBuilder& f, const std::vector<DestinationRec>& list) {
  f.Count(list.size(), "адресаты");
  for (size_t d = 0; d < list.size(); ++d) {
    const DestinationRec& dest = list[d];
    const std::string where = "адресат " + std::to_string(d + 1);
    f.Count(dest.Phones.size(), where + ", телефоны");
    f.Raw(dest.Body.data(), dest.Body.size());
    f.Text(dest.Name, where);
    for (size_t p = 0; p < dest.Phones.size(); ++p) {
      const PhoneRec& phone = dest.Phones[p];
      const std::string at = where + ", телефон " + std::to_string(p + 1);
      f.Raw(phone.Body.data(), phone.Body.size());
      f.Text(phone.Name, at);
      f.Text(phone.Dial, at);
      f.Text(phone.GsmPrefix, at);
      f.Text(phone.LinePrefix, at);
    }
  }
}

// Each record is its Flags word, its description, and then a kMaxIntervals by kKinds grid. The
// grid goes interval by interval, with name and code interleaved in each cell. There is no count
// for the grid, so both constants fix the layout.
void WriteIntervalTexts(FileBuilder& f, const std::vector<IntervalTextRec>& list) {
  f.Count(list.size(), "описания интервалов");
  for (size_t i = 0; i < list.size(); ++i) {
    const IntervalTextRec& rec = list[i];
    const std::string where = "описание интервалов " + std::to_string(i + 1);
    f.Le32(rec.Flags);
    f.Text(rec.Description, where);
    for (int n = 0; n < IntervalTableRec::kMaxIntervals; ++n)
      for (int kind = 0; kind < IntervalTextRec::kKinds; ++kind) {
        f.Text(rec.Names[n][kind], where);
        f.Text(rec.Codes[n][kind], where);
      }
  }
}

}  // namespace

// The order of the writes below is the file layout. On failure `bytes` is left untouched and
// `error` holds the first reason.
bool EncodeSettingsFile(const Configuration& c, std::string& bytes, std::string& error) {
  FileBuilder f;
  f.Text(kHeader, "");
  f.Byte(kVersion);
  f.Raw(c.General.Bytes.data(), c.General.Bytes.size());
  // The four numbers go in this fixed order, each as a length-prefixed text.
  for (const std::string* s :
       {&c.OwnNumber, &c.SmsCenterNumber, &c.BalanceOutNumber, &c.BalanceInNumber})
    f.Text(*s, "номера телефонов");
  // No count byte comes before the work phones, so the reader must know how many there are.
  for (const std::string& s : c.WorkPhones) f.Text(s, "рабочие телефоны");
  for (const std::string* s : {&c.PinCode, &c.AccessPassword, &c.DeviceAddress})
    f.Text(*s, "коды доступа");
  WriteDestinations(f, c.DestinationList);
  f.NamedBlockList(c.IntervalTableList, "таблицы интервалов");
  // Each inner list has its own count byte. The number of inner lists is not written.
  for (size_t i = 0; i < c.RelayItemLists.size(); ++i) {
    f.Count(c.RelayItemLists[i].size(), "реакции реле");
    for (const RelayItemRec& item : c.RelayItemLists[i]) f.Words(item.Words);
  }
  f.NamedBlockList(c.ReactionList, "типы реакций");
  f.NamedBlockList(c.EventList, "события");
  f.NamedBlockList(c.SmsProfileList, "Sms профили");
  f.NamedBlockList(c.SmsSubstringList, "Sms подстроки");
  f.NamedBlockList(c.SmsMessageList, "Sms сообщения");
  f.NamedBlockList(c.UserRecList, "пользователи");
  f.NamedBlockList(c.RemoteCommandList, "команды управления");
  f.NamedBlockList(c.PhoneParamList, "параметры телефонов");
  f.NamedBlockList(c.TimeEventList, "события по времени");

  // The marker texts divide the trailing sections, which must stay in this order.
  f.Text(kMarkers[Block5], "");
  WriteIntervalTexts(f, c.IntervalTextList);
  f.Text(c.ConfigStamp, "время считывания");
  f.Text(kMarkers[Block6], "");
  f.Raw(c.RemoteCtrlModes.data(), c.RemoteCtrlModes.size());
  f.Raw(c.LoopOptions.data(), c.LoopOptions.size());
  f.Text(kMarkers[Block7], "");
  f.Raw(c.RelayOptions.data(), c.RelayOptions.size());
  f.Text(c.UssdForwardNumber, "номер переадресации USSD");
  f.Text(kMarkers[Block8], "");
  f.Byte(c.IndicationFlags);
  f.Text(kMarkers[Block9], "");
  // Each length is written as 16 bits, with no count before them.
  for (uint16_t length : c.VoiceMessageLengths) f.Le16(length);
  f.Text(kMarkers[Block10], "");
  f.Raw(c.DeviceSoftwareVersion.data(), c.DeviceSoftwareVersion.size());

  // The error is checked only after every field has been written.
  if (!f.Error.empty()) {
    error = f.Error;
    return false;
  }
  bytes = std::move(f.Bytes);
  return true;
}

// CurrentFileName changes only when both encoding and replacing succeed. An encoding failure
// short-circuits, so the file is not touched. The message is kSettingsCannotSave, the path, CRLF,
// and then the reason from the step that failed.
bool SaveSettingsFile(Configuration& c, const std::string& path, std::string& error) {
  std::string bytes, reason;
  if (!EncodeSettingsFile(c, bytes, reason) || !ReplaceFileContents(path, bytes, reason)) {
    error = kSettingsCannotSave + path + "\r\n" + reason;
    return false;
  }
  c.CurrentFileName = path;
  return true;
}

}  // namespace zv
