#pragma once
// Interval tables as the loops use them: the text of an interval for a loop's kind, and the
// matching of a table read from a device against the tables already known.
#include <cstdint>
#include <string>

#include "model/configuration.h"

namespace zv {

// Index into the names and codes of IntervalTextRec: 0 control, 1 guard, 2 fire.
enum class LoopKind { Control = 0, Guard = 1, Fire = 2 };

// Bit 0 of LoopFlags makes a fire loop, else bit 4 a control input, else a guard loop.
LoopKind LoopKindOf(uint8_t loopFlags);

// Intervals of table t, 0..8; 0 when there is no such table.
int IntervalCount(const Configuration& c, int t);
// Table t exists together with its interval texts.
bool IntervalTableExists(const Configuration& c, int t);

// "Интервал n": the name of interval n until the defaults file or the user names it
// (Windows-1251).
std::string DefaultIntervalName(int n);

// The name (code false) or the code text (code true) of interval n of table t for a loop of
// `kind`; empty when the table or the interval does not exist.
std::string IntervalText(const Configuration& c, int t, LoopKind kind, int n, bool code);

// Returns the index of the IntervalTableList entry equal to `table` (same Count, Low and
// Width), preferring entry `position`; position 0 always gives entry 0. With no equal entry
// a new entry is appended to both lists and its index returned.
int MatchIntervalTable(Configuration& c, const IntervalTableRec& table, int position);

}  // namespace zv
