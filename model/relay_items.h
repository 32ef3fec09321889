#pragma once
// The relay outputs' item lists: which event starts a reaction on which output. Codes,
// reactions and priorities come from files and devices unchecked; an item whose code no list
// offers stays in its list and shows as "ошибка: неверный тип".
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

constexpr int kCommonNode = 4;  // the "Общие" node of every relay
constexpr int kMaxReactions = 8;  // bits 0..2 of a reaction choose the entry of ReactionList
constexpr int kMaxPriority = 9;

// The text of a node under each relay: "Общие", or the loop with its kind ("Шлейф1: Охранный").
std::string RelayNodeText(const Configuration& c, int node);

// Check lists of the relays page, by their Tag.
enum class RelayList { React = 0, Hs1 = 1, Hs2 = 2 };

// Text of an item's EventType under `node` (UTF-8): interval names for 0..19 of a loop node's
// table, the named event codes, otherwise "ошибка: неверный тип".
std::string EventTypeText(const Configuration& c, int node, int code);

// Entry i of a check list as an EventType, and back (-1 when the list has no such entry;
// `intervals` is the number of entries of RelayHs2).
int ListTypeToEvent(int index, RelayList list);
int EventToListIndex(int code, RelayList list, int intervals);
// The check list that shows `code` under `node`: RelayReact for "Общие", else RelayHs2 for
// interval codes and RelayHs1 for the others.
RelayList ListOfCode(int node, int code);

// 1 + the position of the item with `code` in the list, 0 when there is none.
int RelayItemIndex(const std::vector<RelayItemRec>& items, int code);

// Time limit codes of ComboBox30 ("нет", "3 минуты" .. "14 минут"), and the item of a code
// (-1 when no item has it).
inline constexpr int kRelayTimeLimitCodes[] = {0, 12, 10, 8, 6, 3, 1};
int RelayTimeLimitIndex(int code);

// A new item (reaction 0 played once and checked for stop, priority 1) appended to the node's
// list; the node's relay mark is set. Nothing when an item of that code is there already.
void AddRelayItem(Configuration& c, int relay, int node, int code);
// Removes the item of `code` when there is one, else adds it; true when it was added.
bool ToggleRelayItem(Configuration& c, int relay, int node, int code);
// "Очистить реле": normally open, all five lists emptied.
void ClearRelay(Configuration& c, int relay);

// Codes the popup offers to add under `node`: the intervals of the loop's table ("по
// интервалам", loop nodes only), and the events ("по событиям": 40..45 for "Общие", then
// 20..28), each without the codes that already have an item. A -1 in `events` stands for
// the separator after the common events.
std::vector<int> IntervalMenuCodes(const Configuration& c, int relay, int node);
std::vector<int> EventMenuCodes(const Configuration& c, int relay, int node);

}  // namespace zv
