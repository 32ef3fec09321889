// Feeds arbitrary bytes as a device SMS area: finding every identifier and reading each entry
// back must stay inside the area, and whatever text comes out must compile to a well-formed
// entry again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model/configuration.h"
#include "model/sms_device_list.h"
#include "model/sms_template.h"

namespace {

const zv::Configuration& Config() {
  static const zv::Configuration c = [] {
    zv::Configuration c;
    for (int code : {151, 160, 200, 255}) {
      zv::CodeDefineRec d;
      d.Code() = code;
      d.Name = "{" + std::to_string(code) + "}";
      c.CodeDefineList.push_back(d);
    }
    c.SmsSubstringList.resize(20);
    return c;
  }();
  return c;
}

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckWellFormedEntry(const std::vector<uint8_t>& entry) {
  Require(!entry.empty() && entry.back() == zv::kTemplateEnd);
  for (size_t i = 0; i + 1 < entry.size(); ++i) Require(entry[i] != zv::kTemplateEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zv::Configuration& c = Config();
  const std::span<const uint8_t> area(data, size);

  CheckWellFormedEntry(zv::TemplateEntryBytes(zv::CompileTemplate(zv::DecompileTemplate(area, c), c)));

  for (int id = 0; id <= 0xFF; ++id) {
    const auto pos = zv::FindTemplate(area, uint8_t(id));
    if (!pos) continue;
    Require(id != zv::kTemplateEnd && *pos >= 1 && *pos <= size && data[*pos - 1] == id);
    const std::string text = zv::DecompileTemplate(area.subspan(*pos), c);
    CheckWellFormedEntry(zv::TemplateEntryBytes(zv::CompileTemplate(text, c)));
  }
  return 0;
}
