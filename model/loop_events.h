#pragma once
// A loop's events in EventList: the main slot and the block of sub-event slots its interval
// table gives it, rewritten whenever the loop's kind or table changes. Slot numbers, tables and
// counts come from files and devices unchecked: nothing here reads or writes outside the list
// or outside the block a loop actually holds, and every insertion or removal of a slot moves
// the references to later events (other loops' slots, time events) with it.
#include <string>

#include "model/configuration.h"
#include "model/defaults_file.h"
#include "model/interval_match.h"

namespace zv {

// Loop kind of loop k, and the text the loop and relay trees add to a loop's name
// (": Контрольный", ": Охранный", ": Пожарный"; UTF-8).
LoopKind KindOfLoop(const Configuration& c, int loop);
std::string LoopKindText(LoopKind kind);
// The kind's default interval table (guard 1, control input 2, fire 3) and LoopFlags byte
// (control input 24, guard 4, fire 5).
int DefaultIntervalTable(LoopKind kind);
uint8_t DefaultLoopFlags(LoopKind kind);

// Slots of loop k's sub-event block as the list holds it: from LoopSubSlot[k] up to the next
// slot of any loop (or the end of the list).
int LoopBlockSize(const Configuration& c, int loop);

// Removes the slots that a table of more than four intervals added to loop k's block, but
// only those the block really holds; marks the routing lists stale.
void ShrinkLoopEvents(Configuration& c, int loop, int table);
// Inserts slots after the block's first one until it holds one per interval 1.. of the
// loop's current table.
void GrowLoopEvents(Configuration& c, int loop);
// Rewrites loop k's sub-events from its table and kind (and deletes the loop's relay items on
// all three relays). A table that does not exist leaves the events as they are.
void RefillLoopEvents(Configuration& c, int loop);
// Rewrites loop k's main event from interval 0 of its table (control-input texts).
void RefillLoopMainEvent(Configuration& c, int loop);

// The model's side of a kind change: the loop takes the kind's defaults, its block is sized
// for the new table and refilled. No question is asked here.
void SetLoopKind(Configuration& c, int loop, LoopKind kind);
// The model's side of choosing interval table t for loop k.
void ChangeLoopInterval(Configuration& c, int loop, int table);
// "Загрузить интервалы по умолчанию": the interval tables again from the defaults file, each
// loop on its kind's default table with its events refilled.
void LoadDefaultIntervals(Configuration& c, const DefaultsFile& defaults);

}  // namespace zv
