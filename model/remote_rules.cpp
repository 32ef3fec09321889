/*
 * Rules of the remote-control page: classifying keys typed into work-phone edits, labelling phone
 * items with their call-control mode, and filtering command password characters.
 */
#include "model/remote_rules.h"

#include "model/general_rules.h"

namespace zv {

WorkPhoneKey ClassifyWorkPhoneKey(const std::string& text, char key, int limit) {
  if (key == '?') return WorkPhoneKey::AnyNumber;
  if (!IsNumberKey(key)) return WorkPhoneKey::Refuse;
  // A held "?" means any number, so the first number key replaces it rather than appending.
  if (text.find('?') != std::string::npos) return WorkPhoneKey::ClearThenAccept;
  return int(text.size()) < limit ? WorkPhoneKey::Accept : WorkPhoneKey::Refuse;
}

std::string PhoneItemText(int phone) { return "Тел " + std::to_string(phone); }

std::string PhoneItemText(int phone, uint8_t mode) {
  return PhoneItemText(phone) + (RunsManualStart(mode) ? " у.з." : " с\\в.");
}

bool IsCommandPasswordChar(char cp1251) {
  const uint8_t b = uint8_t(cp1251);
  return b >= 0x20 && b != 0x7F && b != 0xFF;
}

}  // namespace zv
