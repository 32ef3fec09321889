#include "model/sms_device_list.h"

#include <algorithm>

#include "model/sms_template.h"

namespace zv {
namespace {

// kEscapedEnd is the operand of kCodeCharacter that decodes back to a 0xFF character.
constexpr uint8_t kEscapedEnd = 254;  // 136, 254 stands for a 0xFF inside an entry
// Three consecutive kTemplateEnd bytes at entry starts end the area.
constexpr int kEndMarkerLength = 3;

// The bytes of an entry up to (not including) its 0xFF, or to the end of the area.
std::span<const uint8_t> EntryBody(std::span<const uint8_t> entry) {
  // With no end byte the whole span is returned, so callers never read past the area.
  size_t end = 0;
  while (end < entry.size() && entry[end] != kTemplateEnd) ++end;
  return entry.first(end);
}

bool AnyCyrillic(std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes)
    if (IsCyrillicByte(b)) return true;
  return false;
}

}  // namespace

// One trailing end byte from CompileTemplate is stripped, the mark is added, and inner end bytes
// are escaped. For example, {'A', 0xFF, 'B', 0xFF} becomes {'A', kCodeCharacter, kEscapedEnd, 'B',
// 0xFF}.
std::vector<uint8_t> TemplateEntryBytes(const std::vector<uint8_t>& compiled) {
  std::span<const uint8_t> body(compiled);
  if (!body.empty() && body.back() == kTemplateEnd) body = body.first(body.size() - 1);
  std::vector<uint8_t> out;
  // The reserve covers the mark and the final end byte. Each escape adds one more byte.
  out.reserve(body.size() + 2);
  if (AnyCyrillic(body)) out.push_back(kCodeUcs2);
  for (uint8_t b : body) {
    if (b == kTemplateEnd) {
      out.push_back(kCodeCharacter);
      out.push_back(kEscapedEnd);
    } else {
      out.push_back(b);
    }
  }
  out.push_back(kTemplateEnd);
  return out;
}

// lastId is clamped so that no identifier can equal the end byte. The int arithmetic avoids
// uint8_t wraparound. With baseId 20, lastId 79 and 65 records, records 1..60 get identifiers
// 20..79 and the last five are dropped.
size_t PackTemplateList(const std::vector<SmsStringRec>& list, uint8_t baseId,
                        const Configuration& c, std::vector<uint8_t>& out, uint8_t lastId) {
  const size_t start = out.size();
  const int last = std::min<int>(lastId, kLastTemplateId);
  for (size_t j = 0; j < list.size() && int(baseId) + int(j) <= last; ++j) {
    out.push_back(uint8_t(baseId + j));
    const std::vector<uint8_t> entry = TemplateEntryBytes(CompileTemplate(list[j].Name, c));
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out.size() - start;
}

// Returns the index just after the identifier byte. For example, in {5, 'a', 0xFF, 7, 'b', 0xFF,
// 0xFF, 0xFF, 0xFF}, identifier 7 gives 4. Identifier 9 skips both entries and then stops at the
// three end bytes.
std::optional<size_t> FindTemplate(std::span<const uint8_t> area, uint8_t id) {
  int endBytes = 0;
  size_t pos = 0;
  while (pos < area.size()) {
    const uint8_t b = area[pos];
    if (b == kTemplateEnd) {
      if (++endBytes == kEndMarkerLength) return std::nullopt;
      ++pos;
      continue;
    }
    if (b == id) return pos + 1;
    pos += 1 + EntryBody(area.subspan(pos + 1)).size() + 1;  // past the entry's 0xFF
    // End bytes count only when they are consecutive at entry starts.
    endBytes = 0;
  }
  return std::nullopt;
}

// Operand codes become "%s[n]", "%r[n]" or "%d[n]" with n = operand - kSubstringOperandBase. Named
// codes get their written form. Codes found in CodeDefineList become "%(c_N)", and other bytes are
// copied as characters.
std::string DecompileTemplate(std::span<const uint8_t> entry, const Configuration& c) {
  std::span<const uint8_t> body = EntryBody(entry);
  // A leading 138 is the packer's Cyrillic mark exactly when a Cyrillic byte follows;
  // otherwise it is the "ucs2" placeholder.
  if (!body.empty() && body[0] == kCodeUcs2 && AnyCyrillic(body.subspan(1)))
    body = body.subspan(1);
  std::string text;
  for (size_t i = 0; i < body.size();) {
    const uint8_t b = body[i++];
    switch (b) {
      case kCodeSubstring:
      case kCodeRelative:
      case kCodeSubstringAlt: {
        // When the operand is cut off, the dangling code is dropped and the text so far is
        // returned.
        if (i == body.size()) return text;  // operand cut off by the entry's end
        const int number = int(body[i++]) - kSubstringOperandBase;
        const char kind = b == kCodeSubstring ? 's' : b == kCodeRelative ? 'r' : 'd';
        text += std::string("%") + kind + "[" + std::to_string(number) + "]";
        break;
      }
      case kCodeCharacter: {
        if (i == body.size()) return text;
        const uint8_t x = body[i++];
        text += x == kEscapedEnd ? std::string(1, char(0xFF))
                                 : "%c[" + std::to_string(int(x)) + "]";
        break;
      }
      default: {
        const std::string_view written = NamedCodeWrittenForm(b);
        if (!written.empty()) {
          text += written;
          break;
        }
        // A code in the defined range that is missing from CodeDefineList falls back to a raw
        // character.
        const bool defined = IsDefinedCode(b) && FindDefinedCode(c.CodeDefineList, b);
        text += defined ? "%(c_" + std::to_string(int(b)) + ")" : std::string(1, char(b));
      }
    }
  }
  return text;
}

}  // namespace zv
