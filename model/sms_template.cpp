#include "model/sms_template.h"

#include <array>

#include "model/text_1251.h"

namespace zv {
namespace {

// Keywords are matched by containment in the lowered name, so the table order decides between
// names that hold two keywords. SampleUtf8 is converted to CP1251 on first use.
struct NamedCode {
  std::string_view Keyword;  // lower case; the first one contained in a name wins
  std::string_view Written;  // how a template read back from the device shows it
  uint8_t Code;
  std::string_view SampleUtf8;
};

// In the order in which names are matched.
constexpr std::array<NamedCode, 19> kNamedCodes = {{
    {"insevnum", "%(insEvNum)", 129, "ccc"},
    {"insevzone", "%(insEvZone)", 130, "zzz"},
    {"insevpart", "%(insEvPart)", 131, "pp"},
    {"inshours", "%(insHours)", 133, "hh"},
    {"insmin", "%(insMin)", 134, "mm"},
    {"inssec", "%(insSec)", 135, "ss"},
    {"insevdestok", "%(insevDestOk)", 137, "bbbbbbbb"},
    // Written back as its own name so that reading a device keeps the UCS2 request.
    {"ucs2", "%(ucs2)", kCodeUcs2, ""},
    {"inscmd", "%(insCmd)", 139, "CmdName"},
    {"insnumm", "%(insNumm)", 140, "xx"},
    {"insnumc", "%(insNumc)", 141, "xx"},
    {"insnumdest", "%(insNumDest)", 143, "n"},
    {"prfhsrl", "%(prfhsrl)", 144, "{профиль шлейфов}"},
    {"prfuser", "%(prfuser)", 145, "{профиль пользователей}"},
    {"prfdest", "%(prfdest)", 146, "{профиль адресатов}"},
    {"prfcommn", "%(prfcommn)", 147, "{профиль общих настроек}"},
    {"inschours", "%(inscHours)", 148, "hh"},
    {"inscmin", "%(inscMin)", 149, "mm"},
    {"inscsec", "%(inscSec)", 150, "ss"},
}};

const NamedCode* FindNamedCode(int code) {
  for (const auto& named : kNamedCodes)
    if (named.Code == code) return &named;
  return nullptr;
}

// The samples are converted once, in a function-local static. They are indexed by pointer offset,
// so `named` must be an element of kNamedCodes, which is what FindNamedCode returns.
const std::string& Sample(const NamedCode& named) {
  static const auto samples = [] {
    std::array<std::string, kNamedCodes.size()> s;
    for (size_t i = 0; i < kNamedCodes.size(); ++i)
      s[i] = Utf8ToCp1251(std::string(kNamedCodes[i].SampleUtf8));
    return s;
  }();
  return samples[&named - kNamedCodes.data()];
}

char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; }

int KindCode(char ch) {
  switch (ch) {
    case 's': return kCodeSubstring;
    case 'd': return kCodeSubstringAlt;
    case 'r': return kCodeRelative;
    case 'c': return kCodeCharacter;
    default: return 0;
  }
}

// Spaces are dropped and ASCII letters lowered, so "( Ins Min )" matches "insmin". Length counts
// up to and including ")", from the start of `text`, which begins after the "%". A missing ")" or
// an unknown name makes the placeholder invalid.
Placeholder ParseName(std::string_view text, size_t open,
                      const std::vector<CodeDefineRec>& codeDefines) {
  std::string name;
  size_t i = open + 1;
  for (; i < text.size() && text[i] != ')'; ++i)
    if (text[i] != ' ') name += LowerAscii(text[i]);
  if (i == text.size()) return {};
  Placeholder p;
  p.Length = i + 1;
  for (const auto& named : kNamedCodes) {
    if (name.find(named.Keyword) != std::string::npos) {
      p.Code = named.Code;
      return p;
    }
  }
  // A name containing "c_" followed by the code of a defined entry matches. The first such entry
  // in list order wins.
  for (const auto& def : codeDefines) {
    const int code = def.Code();
    if (IsDefinedCode(code) && name.find("c_" + std::to_string(code)) != std::string::npos) {
      p.Code = code;
      p.Defined = true;
      return p;
    }
  }
  return {};
}

// Spaces are skipped and only the leading digits count: "[1 2]" gives 12, and in "[12a3]" the 3 is
// ignored. A result of 0, a number over the limit, or a missing "]" is invalid.
Placeholder ParseNumber(std::string_view text, size_t open, int kind) {
  const int limit = kind == kCodeCharacter ? kMaxCharacterNumber : kMaxSubstringNumber;
  size_t i = open + 1;
  int number = 0;
  bool inDigits = true, anyDigit = false;
  for (; i < text.size() && text[i] != ']'; ++i) {
    const char ch = text[i];
    if (ch == ' ') continue;
    if (inDigits && ch >= '0' && ch <= '9') {
      anyDigit = true;
      if (number <= limit) number = number * 10 + (ch - '0');  // past the limit is refused anyway
    } else {
      inDigits = false;
    }
  }
  if (i == text.size() || !anyDigit || number == 0 || number > limit) return {};
  Placeholder p;
  p.Code = kind;
  p.Number = number;
  p.Length = i + 1;
  return p;
}

bool SubstringExists(const Configuration& c, int number) {
  return number >= 1 && size_t(number) <= c.SmsSubstringList.size();
}

// A plain character whose byte is one of the device's codes would be taken for that code;
// such characters travel as their raw character code (136, byte - 1), as "я" does.
void EmitPlain(std::vector<uint8_t>& out, uint8_t b) {
  // The byte goes out as kCodeCharacter followed by the byte minus 1, and ExpandPlaceholder adds
  // the 1 back. For example, 150 becomes kCodeCharacter, 149.
  if (b >= kCodeSubstring && b <= 150) {
    out.push_back(kCodeCharacter);
    out.push_back(uint8_t(b - 1));
  } else {
    out.push_back(b);
  }
}

// Previews of substrings that refer to each other in a cycle would never end, and a fan of
// references can grow the work exponentially; both are bounded and show "Error".
constexpr int kMaxNesting = 8;
constexpr long kExpandBudget = 200000;  // characters read plus characters written

// relative shifts only "%r" numbers. Once failed is set it stays set, and ExpandTemplate replaces
// the whole preview with the error text.
struct Expander {
  const Configuration& c;
  int relative;
  long budget = kExpandBudget;
  bool failed = false;

  void Expand(std::string_view text, int depth, std::string& out) {
    // An overlong text, whether at the top or in a substring, shows the error text in place
    // instead of failing the whole preview.
    if (text.size() >= kMaxTemplateLength) {
      Append(kTemplateErrorText, out);
      return;
    }
    // depth counts substring levels. A cycle always passes kMaxNesting and fails the preview.
    if (depth > kMaxNesting) {
      failed = true;
      return;
    }
    for (size_t i = 0; i < text.size() && !failed;) {
      // Each character read costs one unit of the budget.
      if (--budget < 0) {
        failed = true;
        return;
      }
      if (text[i] != '%') {
        out += text[i++];
        continue;
      }
      const Placeholder p = ParsePlaceholder(text.substr(i + 1), c.CodeDefineList);
      if (!p.Valid()) {
        out += text[i++];
        continue;
      }
      i += 1 + p.Length;
      ExpandPlaceholder(p, depth, out);
    }
  }

  void ExpandPlaceholder(const Placeholder& p, int depth, std::string& out) {
    // A defined code whose entry has since been removed expands to nothing.
    if (p.Defined) {
      if (const CodeDefineRec* def = FindDefinedCode(c.CodeDefineList, p.Code))
        Append(def->Name, out);
      return;
    }
    switch (p.Code) {
      case kCodeSubstring:
      case kCodeSubstringAlt:
      case kCodeRelative: {
        // With relative 1, "%r[3]" expands substring 4. A missing substring expands to nothing.
        const int number = p.Number + (p.Code == kCodeRelative ? relative : 0);
        if (SubstringExists(c, number)) Expand(c.SmsSubstringList[number - 1].Name, depth + 1, out);
        return;
      }
      case kCodeCharacter:
        // "%c[n]" stands for byte n + 1, which matches EmitPlain's minus 1.
        out += char(uint8_t(p.Number + 1));
        return;
      default:
        if (const NamedCode* named = FindNamedCode(p.Code)) Append(Sample(*named), out);
    }
  }

  // The full length is charged before appending, and an overrun appends nothing.
  void Append(std::string_view text, std::string& out) {
    budget -= long(text.size());
    if (budget < 0) {
      failed = true;
      return;
    }
    out += text;
  }
};

}  // namespace

// These are CP1251 Ё (0xA8), ё (0xB8) and А..я (0xC0..0xFF).
bool IsCyrillicByte(uint8_t b) { return b == 0xA8 || b == 0xB8 || b >= 0xC0; }

bool IsDefinedCode(int code) { return code > 150 && code <= 0xFF; }

const CodeDefineRec* FindDefinedCode(const std::vector<CodeDefineRec>& codeDefines, int code) {
  for (const auto& def : codeDefines)
    if (def.Code() == code) return &def;
  return nullptr;
}

std::string_view NamedCodeWrittenForm(int code) {
  const NamedCode* named = FindNamedCode(code);
  return named ? named->Written : std::string_view();
}

// Spaces are skipped. The last kind letter before "[" decides, so "ss[1]" is 's', and any other
// character makes the placeholder invalid. The returned Length is measured from the start of
// `text`.
Placeholder ParsePlaceholder(std::string_view text, const std::vector<CodeDefineRec>& codeDefines) {
  int kind = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ') continue;
    if (ch == '(') return ParseName(text, i, codeDefines);
    if (ch == '[') return kind ? ParseNumber(text, i, kind) : Placeholder{};
    kind = KindCode(ch);
    if (!kind) return {};
  }
  return {};
}

std::vector<uint8_t> CompileTemplate(std::string_view text, const Configuration& c) {
  std::vector<uint8_t> out;
  if (text.size() >= kMaxTemplateLength) {
    // Not processed: the entry stays a well-formed empty message; the editor shows "Error".
    out.push_back(kTemplateEnd);
    return out;
  }
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      EmitPlain(out, uint8_t(text[i++]));
      continue;
    }
    const Placeholder p = ParsePlaceholder(text.substr(i + 1), c.CodeDefineList);
    // An invalid "%" is pushed as a raw byte. '%' is ASCII, so it needs no escape.
    if (!p.Valid()) {
      out.push_back(uint8_t(text[i++]));
      continue;
    }
    i += 1 + p.Length;
    switch (p.Code) {
      case kCodeSubstring:
      case kCodeSubstringAlt:
      case kCodeRelative:
        // A reference to a substring that does not exist is dropped silently.
        if (SubstringExists(c, p.Number)) {
          out.push_back(uint8_t(p.Code));
          out.push_back(uint8_t(p.Number + kSubstringOperandBase));
        }
        break;
      case kCodeCharacter:
        out.push_back(kCodeCharacter);
        out.push_back(uint8_t(p.Number));
        break;
      // Named and defined codes are emitted as their single code byte.
      default:
        out.push_back(uint8_t(p.Code));
    }
  }
  out.push_back(kTemplateEnd);
  return out;
}

std::string ExpandTemplate(std::string_view text, int relative, const Configuration& c) {
  Expander expander{c, relative};
  std::string out;
  expander.Expand(text, 0, out);
  return expander.failed ? std::string(kTemplateErrorText) : out;
}

}  // namespace zv
