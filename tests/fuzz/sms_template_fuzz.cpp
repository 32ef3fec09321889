// Two views of the input:
// - raw: lines of arbitrary bytes are a message template and the substrings it may refer to
//   (cycles included). Compiling, previewing and packing must not fail, the preview must end,
//   and the packed list must stay well-formed and findable.
// - tokens: each byte picks a plain character or a well-formed placeholder. Such a template,
//   packed and read back, must compile to the same device bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/configuration.h"
#include "model/sms_device_list.h"
#include "model/sms_template.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

zv::Configuration BaseConfig() {
  zv::Configuration c;
  for (int code : {151, 160, 200, 255}) {
    zv::CodeDefineRec d;
    d.Code() = code;
    d.Name = "{" + std::to_string(code) + "}";
    c.CodeDefineList.push_back(d);
  }
  return c;
}

std::vector<uint8_t> Entry(const std::string& text, const zv::Configuration& c) {
  return zv::TemplateEntryBytes(zv::CompileTemplate(text, c));
}

void CheckPackedList(const zv::Configuration& c) {
  std::vector<uint8_t> area;
  const size_t messages = zv::PackTemplateList(c.SmsMessageList, zv::kSmsMessageFirstId, c, area,
                                               zv::kSmsMessageLastId);
  zv::PackTemplateList(c.SmsSubstringList, zv::kSmsSubstringFirstId, c, area);
  Require(messages <= area.size());
  area.insert(area.end(), {0xFF, 0xFF, 0xFF});
  auto check = [&](const std::vector<zv::SmsStringRec>& list, int first, int last) {
    for (size_t j = 0; j < list.size() && first + int(j) <= last; ++j) {
      const auto pos = zv::FindTemplate(area, uint8_t(first + j));
      Require(pos.has_value());
      const std::vector<uint8_t> entry = Entry(list[j].Name, c);
      Require(*pos + entry.size() <= area.size());
      Require(std::equal(entry.begin(), entry.end(), area.begin() + long(*pos)));
      for (size_t i = 0; i + 1 < entry.size(); ++i) Require(entry[i] != zv::kTemplateEnd);
    }
  };
  check(c.SmsMessageList, zv::kSmsMessageFirstId, zv::kSmsMessageLastId);
  check(c.SmsSubstringList, zv::kSmsSubstringFirstId, zv::kLastTemplateId);
}

void RawView(const uint8_t* data, size_t size) {
  zv::Configuration c = BaseConfig();
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += char(data[i]);
  }
  for (size_t i = 1; i < lines.size() && i <= 200; ++i) {
    zv::SmsStringRec r;
    r.Name = lines[i];
    c.SmsSubstringList.push_back(r);
  }
  zv::SmsStringRec message;
  message.Name = lines[0];
  c.SmsMessageList.push_back(message);

  const std::vector<uint8_t> compiled = zv::CompileTemplate(lines[0], c);
  Require(!compiled.empty() && compiled.back() == zv::kTemplateEnd);
  for (int relative : {0, 1}) {
    const std::string preview = zv::ExpandTemplate(lines[0], relative, c);
    Require(preview.size() <= 400000);
  }
  CheckPackedList(c);
}

// Pieces that a template is built from: no plain "%" outside a placeholder.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> tokens = [] {
    std::vector<std::string> t = {
        "%(insEvNum)", "%(insEvZone)", "%(InsEvPart)", "%(insHours)", "%(insMin)", "%(insSec)",
        "%(insevDestOk)", "%(ucs2)", "%(insCmd)", "%(insNumM)", "%(insNumC)", "%(insNumDest)",
        "%(prfHSRL)", "%(prfUser)", "%(prfDest)", "%(prfCommn)", "%(inscHours)", "%(inscMin)",
        "%(inscSec)", "% ( my c_151 )", "%(c_160)", "%(c_200)", "%(c_255)", "%(c_152)",
        "(", ")", "[", "]", " ", "s", "c", "r", "d", "1", "9",
    };
    for (int n : {1, 2, 3, 19, 20, 21, 64, 80, 175, 176})
      for (const char* kind : {"%s[", "%d[", "%r[", "%c["})
        t.push_back(kind + std::to_string(n) + "]");
    for (int b = 0x80; b <= 0xFF; ++b) t.push_back(std::string(1, char(b)));
    return t;
  }();
  return tokens;
}

void TokenView(const uint8_t* data, size_t size) {
  zv::Configuration c = BaseConfig();
  c.SmsSubstringList.resize(size > 0 ? data[0] % 40 : 0);
  std::string text;
  for (size_t i = 1; i < size; ++i) {
    const uint8_t b = data[i];
    if (b < 0x60)
      text += char(b < 0x20 ? 'a' + b % 26 : (b == '%' ? '+' : b));
    else
      text += Tokens()[b % Tokens().size()];
  }
  const std::vector<uint8_t> entry = Entry(text, c);
  const std::string readBack = zv::DecompileTemplate(entry, c);
  // A text read back can be longer than the original (character codes are spelt out);
  // from 200 characters on it is no longer compiled.
  if (readBack.size() < zv::kMaxTemplateLength) Require(Entry(readBack, c) == entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RawView(data, size);
  TokenView(data, size);
  return 0;
}
