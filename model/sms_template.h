#pragma once
// The SMS template language: texts with "%" placeholders that the device fills in when it sends
// a message. Templates are Windows-1251 bytes; the compiled form is what the device interprets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/configuration.h"

namespace zv {

// Device codes with an operand byte, and the code that switches a message to UCS2.
constexpr uint8_t kCodeSubstring = 128;     // "%s[n]", operand n + 79
constexpr uint8_t kCodeRelative = 132;      // "%r[n]", operand n + 79; n + 1 for a restoration
constexpr uint8_t kCodeCharacter = 136;     // "%c[n]", operand n: the character n + 1
constexpr uint8_t kCodeUcs2 = 138;          // also the mark in front of a Cyrillic entry
constexpr uint8_t kCodeSubstringAlt = 142;  // "%d[n]", operand n + 79
constexpr uint8_t kTemplateEnd = 0xFF;

constexpr uint8_t kSubstringOperandBase = 79;
// n + 79 has to stay below 0xFF, which would end the entry in the device list.
constexpr int kMaxSubstringNumber = 0xFF - 1 - kSubstringOperandBase;  // 175
// The operand 255 would be an end byte inside the entry; 254 is the letter "я".
constexpr int kMaxCharacterNumber = 254;
// Templates this long are not compiled (they become empty) and preview as "Error".
constexpr size_t kMaxTemplateLength = 200;
inline const char* const kTemplateErrorText = "Error";

struct Placeholder {
  int Code = 0;          // device code; a defined code when Defined
  int Number = 0;        // the bracket number; 0 for named placeholders
  size_t Length = 0;     // characters after the "%" that belong to it; 0 = invalid
  bool Defined = false;  // taken from CodeDefineList
  bool Valid() const { return Length != 0; }
};

// Reads the placeholder that starts right after a "%".
Placeholder ParsePlaceholder(std::string_view afterPercent,
                             const std::vector<CodeDefineRec>& codeDefines);

// The compiled bytes of a template, ending in 0xFF. Substring references are checked against
// c.SmsSubstringList, names against c.CodeDefineList.
std::vector<uint8_t> CompileTemplate(std::string_view text, const Configuration& c);

// The sample text the editor shows; relative = 0 for a new event, 1 for its restoration.
std::string ExpandTemplate(std::string_view text, int relative, const Configuration& c);

// The written form of a named code (129 to 150) as a template read back from the device shows
// it; empty for the codes that have none.
std::string_view NamedCodeWrittenForm(int code);

// Codes 151 to 255 are free for the defined codes of CodeDefineList.
bool IsDefinedCode(int code);
// The entry of `codeDefines` for `code`, or null.
const CodeDefineRec* FindDefinedCode(const std::vector<CodeDefineRec>& codeDefines, int code);

// Cyrillic letters of the code page (0xA8, 0xB8, 0xC0 to 0xFF): a message holding one is sent
// as UCS2.
bool IsCyrillicByte(uint8_t b);

}  // namespace zv
