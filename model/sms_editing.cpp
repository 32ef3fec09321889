/*
 * Implements the SMS editor's rules on template text. RewriteReferences finds substring references
 * with ParsePlaceholder, the same parser that compiling and expanding use, and the helpers build
 * on it. ReferencedSubstrings only collects the numbers, while WithoutSubstring rewrites them
 * after a deletion. The cycle check runs a depth-first search over these references, using the
 * edited text for the substring being edited. The deletions, length counters and list limits keep
 * the numbering between events, messages and substrings consistent.
 */
#include "model/sms_editing.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "model/sms_template.h"
#include "model/text_1251.h"

namespace zv {
namespace {

// Defined placeholders are codes from CodeDefineList and are never substring references.
bool IsSubstringReference(const Placeholder& p) {
  return !p.Defined && (p.Code == kCodeSubstring || p.Code == kCodeSubstringAlt ||
                        p.Code == kCodeRelative);
}

// Calls `visit` for each substring reference of `text` with its position and length (from the
// "%"); what `visit` returns replaces it. Other characters are copied.
std::string RewriteReferences(std::string_view text, const Configuration& c,
                              const std::function<std::string(const Placeholder&)>& visit) {
  // A "%" that starts no valid reference is copied, and scanning goes on at the next character.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '%') {
      const Placeholder p = ParsePlaceholder(text.substr(i + 1), c.CodeDefineList);
      if (p.Valid() && IsSubstringReference(p)) {
        out += visit(p);
        // p.Length is measured from just after the "%", hence the extra 1.
        i += 1 + p.Length;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// The substrings a template uses: n for "%s[n]"/"%d[n]", n and n + 1 for "%r[n]".
std::vector<int> ReferencedSubstrings(std::string_view text, const Configuration& c) {
  // Numbers are collected in order of appearance, with duplicates kept, so "%r[3]" gives 3 and 4.
  std::vector<int> used;
  RewriteReferences(text, c, [&](const Placeholder& p) {
    used.push_back(p.Number);
    if (p.Code == kCodeRelative) used.push_back(p.Number + 1);
    // The rewritten text is discarded; only the collected numbers are used.
    return std::string();
  });
  return used;
}

// Any code other than the two checked gives 'r'. The only caller passes substring references.
char KindLetter(int code) {
  return code == kCodeSubstring ? 's' : code == kCodeSubstringAlt ? 'd' : 'r';
}

}  // namespace

bool SubstringRefersToItself(std::string_view text, int index, const Configuration& c) {
  for (int n : ReferencedSubstrings(text, c))
    if (n == index) return true;
  return false;
}

bool SubstringReferenceCycle(std::string_view text, int index, const Configuration& c) {
  // count reaches `index` even past the list, so a new substring size + 1 can be checked. textOf
  // gives the edited text for `index` and the stored text for others.
  const int count = std::max<int>(int(c.SmsSubstringList.size()), index);
  auto textOf = [&](int n) -> std::string_view {
    if (n == index) return text;
    return n >= 1 && size_t(n) <= c.SmsSubstringList.size()
               ? std::string_view(c.SmsSubstringList[n - 1].Name)
               : std::string_view();
  };
  // Depth-first search over the substrings reachable from `index`: 1 on the path, 2 done.
  std::vector<uint8_t> state(size_t(count) + 2, 0);
  std::function<bool(int)> cycleFrom = [&](int n) {
    // Numbers outside 1..count are dead ends. A cycle reachable from `index` is reported even when
    // it does not pass through `index`.
    if (n < 1 || n > count) return false;
    if (state[n] == 1) return true;
    if (state[n] == 2) return false;
    state[n] = 1;
    for (int next : ReferencedSubstrings(textOf(n), c))
      if (cycleFrom(next)) return true;
    state[n] = 2;
    return false;
  };
  return cycleFrom(index);
}

std::string WithoutSubstring(std::string_view text, int k, const Configuration& c) {
  return RewriteReferences(text, c, [k](const Placeholder& p) -> std::string {
    // With k = 3, "%s[3]" and "%r[2]" disappear because "%r[2]" also uses 3. "%s[5]" becomes
    // "%s[4]", and "%r[1]" and "%d[2]" stay.
    if (p.Number == k || (p.Code == kCodeRelative && p.Number == k - 1)) return {};
    const int number = p.Number > k ? p.Number - 1 : p.Number;
    return std::string("%") + KindLetter(p.Code) + "[" + std::to_string(number) + "]";
  });
}

void DeleteSmsMessage(Configuration& c, int k) {
  if (k < 1 || size_t(k) > c.SmsMessageList.size()) return;
  // Events refer to messages by number from 1, and 0 means none. With k = 2, a 2 becomes 0, a 5
  // becomes 4, and a 1 stays.
  for (EventRec& e : c.EventList) {
    for (int32_t* number : {&e.SmsNew(), &e.SmsRestore()}) {
      if (*number == k)
        *number = 0;
      else if (*number > k)
        --*number;
    }
  }
  c.SmsMessageList.erase(c.SmsMessageList.begin() + (k - 1));
}

void DeleteSmsSubstring(Configuration& c, int k) {
  if (k < 1 || size_t(k) > c.SmsSubstringList.size()) return;
  // The substring is erased first, so the remaining substrings' own texts are renumbered along
  // with the profile and message texts.
  c.SmsSubstringList.erase(c.SmsSubstringList.begin() + (k - 1));
  for (auto* list : {&c.SmsSubstringList, &c.SmsProfileList, &c.SmsMessageList})
    for (SmsStringRec& rec : *list) rec.Name = WithoutSubstring(rec.Name, k, c);
}

size_t SmsLengthLimit(std::string_view expansion) {
  // The bytes are CP1251. For example, "Тревога" is 7 bytes, which gives the counter "7:70".
  const bool cyrillic = std::any_of(expansion.begin(), expansion.end(),
                                    [](char ch) { return IsCyrillicByte(uint8_t(ch)); });
  return cyrillic ? 70 : 160;
}

std::string SmsLengthCounter(std::string_view expansion) {
  return std::to_string(expansion.size()) + ":" + std::to_string(SmsLengthLimit(expansion));
}

std::optional<std::string> SmsListsTooLong(const Configuration& c) {
  // Messages are checked before substrings, and only the first excess is reported.
  if (c.SmsMessageList.size() > kMaxSmsMessages)
    return "Sms сообщений " + std::to_string(c.SmsMessageList.size()) +
           ", устройство принимает не более " + std::to_string(kMaxSmsMessages) + ".";
  if (c.SmsSubstringList.size() > kMaxSmsSubstrings)
    return "Подстрок Sms сообщений " + std::to_string(c.SmsSubstringList.size()) +
           ", устройство принимает не более " + std::to_string(kMaxSmsSubstrings) + ".";
  return std::nullopt;
}

}  // namespace zv
