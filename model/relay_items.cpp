/*
 * Translates relay item codes into texts and check-list rows, and edits each relay's per-node item
 * lists. Codes below 20 are loop intervals, 20..30 loop and common events, and 40..45 events of
 * the common node only. Adding, toggling and menus all look an item up by code through
 * RelayItemIndex, so these functions never give a list two items of one code.
 */
#include "model/relay_items.h"

#include <algorithm>

#include "model/event_layout.h"
#include "model/interval_match.h"
#include "model/loop_events.h"
#include "model/page_texts.h"
#include "model/text_1251.h"

namespace zv {
namespace {

constexpr int kFirstEvent = 20, kLastEvent = 30;        // loop and common events
constexpr int kFirstCommon = 40, kLastCommon = 45;      // events of "Общие" only
// Events 29 and 30 can be checked in a list but are never offered by the add popup.
constexpr int kLastMenuEvent = 28;                      // 29 and 30: check lists only
constexpr int kHs1Entries = 10, kReactEntries = 17;

const char* const kEventTexts[] = {
    "принуждение",      "снятие",           "взятие",
    "задержка на снятие", "задержка на взятие", "пожарная тревога",
    "охранная тревога", "котрольный вход не в норме", "неисправность",
    "перевзятие",       "авария связи с пультом"};
const char* const kCommonTexts[] = {"ручной запуск",   "тестовое сообщение 1",
                                    "тестовое сообщение 2", "Датчик вскрытия",
                                    "Touch memory (Поднесение)", "Touch memory (Отжатие)"};

bool Has(const std::vector<RelayItemRec>& items, int code) { return RelayItemIndex(items, code) != 0; }

}  // namespace

std::string RelayNodeText(const Configuration& c, int node) {
  if (node == kCommonNode) return relay_text::kCommonNode;
  // Nodes count from 0 but loops are shown from 1, so node 2 is shown as loop 3, followed by its
  // kind.
  return relay_text::kLoopNode + std::to_string(node + 1) + LoopKindText(KindOfLoop(c, node));
}

std::string EventTypeText(const Configuration& c, int node, int code) {
  // The named ranges are checked first; for example code 42 gives the third common text, "тестовое
  // сообщение 2".
  if (code >= kFirstEvent && code <= kLastEvent) return kEventTexts[code - kFirstEvent];
  if (code >= kFirstCommon && code <= kLastCommon) return kCommonTexts[code - kFirstCommon];
  // Interval names apply only to loop nodes and only below that loop's interval count; they come
  // from the loop's table for its kind and are converted from Windows-1251.
  if (node >= 0 && node < kLoopCount && code >= 0 && code < LoopIntervalCount(c, node)) {
    const int t = c.General.Params(param::LoopIntervalTable + node);
    const LoopKind kind = LoopKindOf(c.General.Params(param::LoopFlags + node));
    return Cp1251ToUtf8(IntervalText(c, t, kind, code, false));
  }
  return "ошибка: неверный тип";
}

int ListTypeToEvent(int index, RelayList list) {
  switch (list) {
    case RelayList::Hs1:
      return index >= 0 && index < kHs1Entries ? index + kFirstEvent : -1;
    case RelayList::Hs2:
      return index >= 0 && index < kFirstEvent ? index : -1;
    case RelayList::React:
      // React rows 0..5 are codes 40..45 and rows 6..16 are codes 20..30: row 6 plus 14 gives 20,
      // row 16 gives 30.
      if (index >= 0 && index <= kLastCommon - kFirstCommon) return index + kFirstCommon;
      return index > kLastCommon - kFirstCommon && index < kReactEntries ? index + 14 : -1;
  }
  return -1;
}

int EventToListIndex(int code, RelayList list, int intervals) {
  switch (list) {
    case RelayList::Hs1:
      return code >= kFirstEvent && code < kFirstEvent + kHs1Entries ? code - kFirstEvent : -1;
    case RelayList::Hs2:
      return code >= 0 && code < intervals ? code : -1;
    case RelayList::React:
      if (code >= kFirstCommon && code <= kLastCommon) return code - kFirstCommon;
      return code >= kFirstEvent && code <= kLastEvent ? code - 14 : -1;
  }
  return -1;
}

// Under a loop node, codes below 20 are intervals; every other code, unnamed ones included, goes
// to Hs1.
RelayList ListOfCode(int node, int code) {
  if (node == kCommonNode) return RelayList::React;
  return code < kFirstEvent ? RelayList::Hs2 : RelayList::Hs1;
}

// Linear search; the result is one-based so that 0 means absent and can be tested as false.
int RelayItemIndex(const std::vector<RelayItemRec>& items, int code) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].EventType() == code) return int(i) + 1;
  return 0;
}

int RelayTimeLimitIndex(int code) {
  const auto* end = std::end(kRelayTimeLimitCodes);
  const auto* found = std::find(std::begin(kRelayTimeLimitCodes), end, code);
  return found == end ? -1 : int(found - std::begin(kRelayTimeLimitCodes));
}

void AddRelayItem(Configuration& c, int relay, int node, int code) {
  auto& items = c.RelayItems(relay, node);
  // The node is marked edited even when the code is already present and nothing is added.
  c.Marks.SetRelayEdited(node, true);
  if (Has(items, code)) return;
  RelayItemRec item;
  item.EventType() = code;
  item.Reaction() = 0;
  item.Priority() = 1;
  items.push_back(item);
}

bool ToggleRelayItem(Configuration& c, int relay, int node, int code) {
  auto& items = c.RelayItems(relay, node);
  if (const int index = RelayItemIndex(items, code)) {
    c.Marks.SetRelayEdited(node, true);
    items.erase(items.begin() + (index - 1));
    return false;
  }
  AddRelayItem(c, relay, node, code);
  return true;
}

void ClearRelay(Configuration& c, int relay) {
  // Contact 0 is the normally open setting; every node's list of this relay is emptied.
  c.General.Params(param::RelayContact + relay) = 0;
  for (int node = 0; node < kRelayNodes; ++node) c.RelayItems(relay, node).clear();
}

std::vector<int> IntervalMenuCodes(const Configuration& c, int relay, int node) {
  std::vector<int> codes;
  // Only loop nodes have intervals; the common node and out-of-range nodes get an empty menu.
  if (node < 0 || node >= kLoopCount) return codes;
  const auto& items = c.RelayItems(relay, node);
  for (int n = 0; n < LoopIntervalCount(c, node); ++n)
    if (!Has(items, n)) codes.push_back(n);
  return codes;
}

std::vector<int> EventMenuCodes(const Configuration& c, int relay, int node) {
  std::vector<int> codes;
  const auto& items = c.RelayItems(relay, node);
  if (node == kCommonNode) {
    for (int code = kFirstCommon; code <= kLastCommon; ++code)
      if (!Has(items, code)) codes.push_back(code);
    codes.push_back(-1);
  }
  // The common node gets these too, after its separator, which is pushed even when all of 40..45
  // are used.
  for (int code = kFirstEvent; code <= kLastMenuEvent; ++code)
    if (!Has(items, code)) codes.push_back(code);
  return codes;
}

}  // namespace zv
