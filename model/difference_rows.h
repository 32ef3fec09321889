#pragma once
// The differences between two configurations as a user reads them on the pages: each row names
// the page (in tab order), the item (destination, phone, loop, event, user, ... as the page
// names it), the field as the page words it, and the two values as the page shows them. The
// window's "Сравнение с устройством" and `zuzavizar-cli compare --tsv` list these rows.
//
// A value whose meaning a loop's kind decides (the loop's options, intervals, its events, their
// routing and the relay items under it) is not compared while the two sides give the loop
// different kinds: the one row of the kind stands for all of them.
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

// Texts are UTF-8.
struct DifferenceRow {
  std::string Page, Item, Field, Editor, Device;
  bool operator==(const DifferenceRow&) const = default;
};

// The values shown for an item that only one side has.
inline const char* const kItemPresent = "есть";
inline const char* const kItemAbsent = "нет";

std::vector<DifferenceRow> DifferenceRows(const Configuration& editor, const Configuration& device);

// The column captions of the list, in the order of DifferenceRow's fields.
inline const char* const kDifferenceColumns[] = {"Страница", "Элемент", "Параметр", "В редакторе",
                                                 "В устройстве"};

// The caption line and one line per row, the columns separated by tabs and every line ended
// by "\n"; tabs and line breaks inside a value become spaces. The saved list and the
// command-line tool's --tsv print this.
std::string DifferenceRowsTsv(const std::vector<DifferenceRow>& rows);

}  // namespace zv
