/*
 * Checks the relay item model. Nodes 0 to 3 follow loops, and node 4 ("Общие") has no loop. Codes
 * below a loop's interval count name intervals, and the higher ranges are events. The tests cover
 * code texts, the mapping between rows and codes for the three relay lists and the time-limit code
 * table. They also cover how adding, toggling and clearing items updates the per-node edit marks,
 * and the menus of codes that still have no item.
 */
#include <gtest/gtest.h>

#include "model/relay_items.h"
#include "model/text_1251.h"

namespace zv {
namespace {

// Loop 0 on a three-interval table with guard names.
Configuration WithTable() {
  Configuration c;
  c.IntervalTableList.resize(2);
  c.IntervalTextList.resize(2);
  c.IntervalTableList[1].Count() = 3;
  const char* names[] = {"Норма", "Тревога", "Обрыв"};
  // Names go under kind index 1. Loop 0 gets flag value 4 and table 1, so that EventTypeText reads
  // these names for codes 0 to 2.
  for (int n = 0; n < 3; ++n) c.IntervalTextList[1].Names[size_t(n)][1] = Utf8ToCp1251(names[n]);
  c.General.Params(param::LoopFlags) = 4;
  c.General.Params(param::LoopIntervalTable) = 1;
  return c;
}

TEST(RelayItems, EventTypeTexts) {
  const Configuration c = WithTable();
  // Interval codes depend on the loop's table. Codes 20 to 27 serve a loop node, while 30 and 40
  // to 45 serve node 4. Codes between or beyond these ranges, negative codes and very large codes
  // all give the error text.
  const struct { int Node, Code; const char* Text; } cases[] = {
      {0, 1, "Тревога"},           {0, 2, "Обрыв"},
      {0, 3, "ошибка: неверный тип"},  // beyond the table
      {4, 1, "ошибка: неверный тип"},  // "Общие" has no loop
      {1, 0, "ошибка: неверный тип"},  // loop 1's table 0 does not exist here
      {0, 20, "принуждение"},      {0, 27, "котрольный вход не в норме"},
      {4, 30, "авария связи с пультом"}, {4, 40, "ручной запуск"},
      {4, 45, "Touch memory (Отжатие)"}, {4, 31, "ошибка: неверный тип"},
      {4, 39, "ошибка: неверный тип"},   {4, 46, "ошибка: неверный тип"},
      {0, -1, "ошибка: неверный тип"},   {0, 0x7FFF, "ошибка: неверный тип"}};
  for (const auto& e : cases) EXPECT_EQ(EventTypeText(c, e.Node, e.Code), e.Text) << e.Code;
}

TEST(RelayItems, ListIndexesAndCodes) {
  // Hs1 rows 0 to 9 hold codes 20 to 29, and Hs2 rows are the interval codes themselves. React
  // rows 0 to 5 hold codes 40 to 45; from row 6 on they hold 20 and up, so row 16 is 30. Each pair
  // is also checked backwards with an interval count of 3.
  const struct { RelayList List; int Index, Code; } pairs[] = {
      {RelayList::Hs1, 0, 20},  {RelayList::Hs1, 9, 29},   {RelayList::Hs2, 0, 0},
      {RelayList::Hs2, 2, 2},   {RelayList::React, 0, 40}, {RelayList::React, 5, 45},
      {RelayList::React, 6, 20}, {RelayList::React, 16, 30}};
  for (const auto& p : pairs) {
    EXPECT_EQ(ListTypeToEvent(p.Index, p.List), p.Code);
    EXPECT_EQ(EventToListIndex(p.Code, p.List, 3), p.Index);
  }
  // Codes a list does not show tick nothing.
  EXPECT_EQ(EventToListIndex(30, RelayList::Hs1, 3), -1);
  // With 3 intervals, Hs2 ends at code 2, so code 3 has no row.
  EXPECT_EQ(EventToListIndex(3, RelayList::Hs2, 3), -1);
  EXPECT_EQ(EventToListIndex(8, RelayList::React, 3), -1);
  EXPECT_EQ(EventToListIndex(35, RelayList::React, 3), -1);
  EXPECT_EQ(ListTypeToEvent(17, RelayList::React), -1);
  EXPECT_EQ(ListTypeToEvent(10, RelayList::Hs1), -1);
  // Node 4 always uses React. On a loop node, a code below 20 goes to Hs2 and a code from 20 goes
  // to Hs1.
  EXPECT_EQ(ListOfCode(4, 5), RelayList::React);
  EXPECT_EQ(ListOfCode(0, 5), RelayList::Hs2);
  EXPECT_EQ(ListOfCode(0, 25), RelayList::Hs1);
}

TEST(RelayItems, TimeLimitCodes) {
  const int codes[] = {0, 12, 10, 8, 6, 3, 1};
  // Row i of the time-limit list holds codes[i]; any code not in the table, such as 14 or 200,
  // gives -1.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(RelayTimeLimitIndex(codes[i]), i);
  EXPECT_EQ(RelayTimeLimitIndex(14), -1);
  EXPECT_EQ(RelayTimeLimitIndex(200), -1);
}

TEST(RelayItems, TickAddsAndUntickRemovesWithTheMark) {
  Configuration c = WithTable();
  // Returns true when the tick adds an item; the new item stores the code as its second word.
  EXPECT_TRUE(ToggleRelayItem(c, 0, 0, 25));
  ASSERT_EQ(c.RelayItems(0, 0).size(), 1u);
  EXPECT_EQ(c.RelayItems(0, 0)[0].Words, (std::array<int32_t, 4>{0, 25, 0, 1}));
  EXPECT_TRUE(c.Marks.RelayEdited(0));
  // The result is the item's position plus one, and 0 means the code has no item.
  EXPECT_EQ(RelayItemIndex(c.RelayItems(0, 0), 25), 1);
  EXPECT_EQ(RelayItemIndex(c.RelayItems(0, 0), 26), 0);
  // Marks are cleared first, so the mark seen after unticking must come from the removal itself.
  c.Marks.Flags = 0;
  EXPECT_FALSE(ToggleRelayItem(c, 0, 0, 25));
  EXPECT_TRUE(c.RelayItems(0, 0).empty());
  EXPECT_TRUE(c.Marks.RelayEdited(0));
  AddRelayItem(c, 1, 4, 41);
  AddRelayItem(c, 1, 4, 41);  // at most one item per code
  EXPECT_EQ(c.RelayItems(1, 4).size(), 1u);
  // Marks are kept per node, so an item on node 4 sets mark 4.
  EXPECT_TRUE(c.Marks.RelayEdited(4));
}

TEST(RelayItems, ClearRelayEmptiesOnlyThatOutput) {
  Configuration c = WithTable();
  for (int r = 0; r < kRelayCount; ++r) {
    c.General.Params(param::RelayContact + r) = 1;
    // Every relay gets contact 1 and one item per node, with code 20 plus the node number.
    for (int node = 0; node < kRelayNodes; ++node) AddRelayItem(c, r, node, 20 + node);
  }
  ClearRelay(c, 2);
  // ClearRelay resets the contact parameter to 0 and empties every node of relay 2 only; relay 1
  // keeps its contact and its items.
  EXPECT_EQ(c.General.Params(param::RelayContact + 2), 0);
  EXPECT_EQ(c.General.Params(param::RelayContact + 1), 1);
  for (int node = 0; node < kRelayNodes; ++node) {
    EXPECT_TRUE(c.RelayItems(2, node).empty());
    EXPECT_EQ(c.RelayItems(1, node).size(), 1u);
  }
}

TEST(RelayItems, MenusOfferWhatHasNoItem) {
  Configuration c = WithTable();
  AddRelayItem(c, 0, 0, 1);
  AddRelayItem(c, 0, 0, 22);
  // Intervals 0 to 2 lose the used code 1, and events 20 to 28 lose the used code 22.
  EXPECT_EQ(IntervalMenuCodes(c, 0, 0), (std::vector<int>{0, 2}));
  EXPECT_EQ(EventMenuCodes(c, 0, 0), (std::vector<int>{20, 21, 23, 24, 25, 26, 27, 28}));
  EXPECT_TRUE(IntervalMenuCodes(c, 0, 4).empty());
  AddRelayItem(c, 0, 4, 40);
  // For node 4, codes 41 to 45 are offered without the used code 40, then a -1 entry, then the
  // loop events 20 to 28.
  EXPECT_EQ(EventMenuCodes(c, 0, 4),
            (std::vector<int>{41, 42, 43, 44, 45, -1, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
  // Loop 1 has no table set, so it offers no interval codes.
  EXPECT_TRUE(IntervalMenuCodes(c, 0, 1).empty());  // loop 1 has no table
}

}  // namespace
}  // namespace zv
