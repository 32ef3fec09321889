/*
 * Checks how loop settings lay out and fill their events: a main event and a block of sub-events
 * whose size follows the loop's interval table. Each test starts from a Configuration filled by
 * SetDefaults from kIni, written to a temporary directory. The tests then change loop kinds and
 * tables and check that blocks grow or shrink, that later slots and time events move with them,
 * and that slot numbers or counts read from a file are bounded before anything is written.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/loop_events.h"
#include "model/set_defaults.h"
#include "model/text_1251.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// Two template events; tables 1..3 the kinds' defaults with four intervals, 4 with six, 5 with
// two intervals.
const char* const kIni =
    "[defEvent]\nName1=A\nName2=B\n"
    "[IntervalDef1]\nName=G\nType=1\nVal1=1,2\nVal1_Name=N\nVal2=2,3\nVal2_NameGuard=Alarm\n"
    "Val2_CodeGuard=64, 130,00,000, 16,16, 0,0, 0\nVal3=3,4\nVal3_NameGuard=Cut\nVal4=4,5\n"
    "Val4_NameGuard=Short\n"
    "[IntervalDef2]\nName=C\nType=1\nVal1=1,2\nVal1_Name=Norm\nVal1_CodeCont=0, 150,00,000, 0,0, 0,0, 0\n"
    "Val2=2,3\nVal2_NameCont=Hit\nVal2_CodeCont=64, 150,00,000, 21,21, 0,0, 0\nVal3=3,4\nVal4=4,5\n"
    "[IntervalDef3]\nName=F\nType=1\nVal1=1,2\nVal2=2,3\nVal2_NameFire=Fire\nVal3=3,4\nVal4=4,5\n"
    "[IntervalCustom1]\nName=Six\nType=1\nVal1=1,2\nVal2=2,3\nVal3=3,4\nVal4=4,5\nVal5=5,6\nVal6=6,7\n"
    "Val6_Name=Last\n"
    "[IntervalCustom2]\nName=Two\nType=1\nVal1=1,2\nVal2=2,3\nVal2_Name=Only\n";

class LoopEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // defaults_ stays alive for the whole test because LoadDefaultIntervals reads it again after
    // SetUp.
    defaults_ = std::make_unique<DefaultsFile>(dir_.Write("ZavIved.ini", kIni));
    SetDefaults(c, *defaults_);
  }
  int Sub(int k) const { return c.General.Params(param::LoopSubSlot + k); }
  int Main(int k) const { return c.General.Params(param::LoopMainSlot + k); }
  // Event names are stored as CP1251, so Name converts them back to compare with UTF-8 literals.
  std::string Name(int slot) const { return Cp1251ToUtf8(c.EventList[size_t(slot)].Name); }

  test::TempDir dir_;
  std::unique_ptr<DefaultsFile> defaults_;
  Configuration c;
};

TEST_F(LoopEvents, DefaultsFillEveryLoopsMainAndSubEvents) {
  // The default control table has four intervals, so each loop takes four slots: the first
  // interval as its main event and the next three as sub-events, with section and zone set to the
  // loop number k+1.
  ASSERT_EQ(c.EventList.size(), 2u + 16u);
  for (int k = 0; k < kLoopCount; ++k) {
    const std::string loop = "Шлейф" + std::to_string(k + 1) + ": ";
    EXPECT_EQ(Name(Main(k)), loop + "Norm");
    EXPECT_EQ(c.EventList[size_t(Main(k))].Code(), 150);
    EXPECT_EQ(Name(Sub(k)), loop + "Hit");
    EventRec& hit = c.EventList[size_t(Sub(k))];
    EXPECT_EQ(hit.Flags(), 64);
    EXPECT_EQ(hit.Code(), 150);
    EXPECT_EQ(hit.Section(), k + 1);
    EXPECT_EQ(hit.Zone(), k + 1);
    EXPECT_EQ(Name(Sub(k) + 1), loop + "Интервал 2");
    EXPECT_EQ(c.EventList[size_t(Sub(k) + 1)].SmsNew(), 16);  // the blank interval code
  }
  EXPECT_EQ(Name(0), "A");  // template events untouched
}

TEST_F(LoopEvents, DeliveredDefaultsGiveTheControlInputEvents) {
  // The delivered defaults file is found through ZV_SOURCE_DIR; loop 1's four slots follow the
  // general events directly, and loop 2's main event comes next with section and zone 2.
  const char* source = std::getenv("ZV_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "ZV_SOURCE_DIR is set by ctest";
  Configuration d;
  SetDefaults(d, DefaultsFile(std::string(source) + "/data/ZavIved.ini"));
  const int g = d.GeneralEventCount;
  struct Expected { int Slot; const char* Name; int Flags, Code; };
  const Expected expected[] = {{g, "Шлейф1: Норма", 0, 150},
                               {g + 1, "Шлейф1: Сработка КВ", 64, 150},
                               {g + 2, "Шлейф1: Обрыв", 64, 380},
                               {g + 3, "Шлейф1: Короткое замыкание", 64, 380},
                               {g + 4, "Шлейф2: Норма", 0, 150}};
  for (const Expected& e : expected) {
    EventRec& event = d.EventList[size_t(e.Slot)];
    EXPECT_EQ(Cp1251ToUtf8(event.Name), e.Name) << e.Slot;
    EXPECT_EQ(event.Flags(), e.Flags) << e.Slot;
    EXPECT_EQ(event.Code(), e.Code) << e.Slot;
    EXPECT_EQ(event.Section(), e.Slot < g + 4 ? 1 : 2) << e.Slot;
    EXPECT_EQ(event.Zone(), e.Slot < g + 4 ? 1 : 2) << e.Slot;
  }
}

TEST_F(LoopEvents, KindChangeTakesTheKindsDefaults) {
  // After the kind change loop 1's group byte 0x0F reads 0x07, and loop 0's own group byte, loop
  // options and relay items at index 0 are cleared, while loop 1's relay items stay.
  c.General.Params(param::LoopGroups + 1) = 0x0F;  // loop 1 is in loop 2's common loops
  c.General.Params(param::LoopGroups + 0) = 0x0C;
  c.LoopOptions[0] = c.LoopOptions[1] = 93;
  c.RelayItems(2, 0).resize(1);
  c.RelayItems(2, 1).resize(1);
  // A guard loop takes table 1 and delays 15 and 30, and its sub-events are renamed from that
  // table while its main event keeps its name.
  SetLoopKind(c, 0, LoopKind::Guard);
  EXPECT_EQ(c.General.Params(param::LoopFlags), 4);
  EXPECT_EQ(c.General.Params(param::LoopIntervalTable), 1);
  EXPECT_EQ(c.General.Params(param::LoopArmDelay), 15);
  EXPECT_EQ(c.General.Params(param::LoopDisarmDelay), 30);
  EXPECT_EQ(c.General.Params(param::LoopGroups + 0), 0);
  EXPECT_EQ(c.General.Params(param::LoopGroups + 1), 0x07);
  EXPECT_EQ(c.LoopOptions[0] + c.LoopOptions[1], 0);
  EXPECT_TRUE(c.RelayItems(2, 0).empty());
  EXPECT_EQ(c.RelayItems(2, 1).size(), 1u);
  EXPECT_EQ(Name(Sub(0)), "Шлейф1: Alarm");
  EXPECT_EQ(c.EventList[size_t(Sub(0))].Code(), 130);
  EXPECT_EQ(Name(Sub(0) + 2), "Шлейф1: Short");
  EXPECT_EQ(Name(Main(0)), "Шлейф1: Norm");  // the main event stays

  SetLoopKind(c, 1, LoopKind::Fire);
  EXPECT_EQ(c.General.Params(param::LoopFlags + 1), 5);
  EXPECT_EQ(c.General.Params(param::LoopArmDelay + 1), 8);
  EXPECT_EQ(Name(Sub(1)), "Шлейф2: Fire");
  SetLoopKind(c, 1, LoopKind::Control);
  EXPECT_EQ(c.General.Params(param::LoopFlags + 1), 24);
  EXPECT_EQ(c.General.Params(param::LoopArmDelay + 1), 8);  // a control input keeps its delays
}

TEST_F(LoopEvents, LargerTableGrowsTheBlockAndMovesLaterSlotsAndTimeEvents) {
  c.TimeEventList.resize(3);
  c.TimeEventList[0].TargetEvent() = Sub(1);      // a later loop's event
  c.TimeEventList[1].TargetEvent() = 1;           // a template event
  c.TimeEventList[2].TargetEvent() = Sub(0) + 2;  // inside the block that shrinks again
  const int size = int(c.EventList.size());
  const int sub1 = Sub(1), main3 = Main(3);
  // Table 4 has six intervals against table 2's four, so loop 0's block gains two slots and every
  // later slot number and time-event target moves by 2; the target Sub(0)+2 becomes Sub(0)+4, and
  // both stale marks are set.
  ChangeLoopInterval(c, 0, 4);  // six intervals: two more slots
  EXPECT_EQ(int(c.EventList.size()), size + 2);
  EXPECT_EQ(Sub(1), sub1 + 2);
  EXPECT_EQ(Main(3), main3 + 2);
  EXPECT_EQ(c.TimeEventList[0].TargetEvent(), Sub(1));
  EXPECT_EQ(c.TimeEventList[1].TargetEvent(), 1);
  EXPECT_EQ(c.TimeEventList[2].TargetEvent(), Sub(0) + 4);
  EXPECT_EQ(Name(Sub(0) + 4), "Шлейф1: Last");
  EXPECT_EQ(Name(Main(1)), "Шлейф2: Norm");
  EXPECT_TRUE(c.Marks.EventsStale && c.Marks.ReportsStale);

  // Shrinking back removes the two slots, so Sub(1) returns to its old number and the time event
  // aimed at Sub(0)+4 is deleted with them.
  ChangeLoopInterval(c, 0, 2);  // back to four: the two slots go again
  EXPECT_EQ(int(c.EventList.size()), size);
  EXPECT_EQ(Sub(1), sub1);
  EXPECT_EQ(c.TimeEventList.size(), 2u);  // the removed slots' time event went with them
  EXPECT_EQ(c.TimeEventList[0].TargetEvent(), Sub(1));
  EXPECT_EQ(Name(Sub(1)), "Шлейф2: Hit");
}

TEST_F(LoopEvents, SmallTableNamesTheUnusedSlotsUndefined) {
  // Table 5 has two intervals, so only the first sub slot gets a name; the other two are reset to
  // the undefined name and blank words, losing the 0xFF routing set here.
  c.EventList[size_t(Sub(0) + 1)].DestMask() = 0xFF;
  ChangeLoopInterval(c, 0, 5);
  EXPECT_EQ(Name(Sub(0)), "Шлейф1: Only");
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(Name(Sub(0) + i), "Событие неопределено");
    EXPECT_EQ(c.EventList[size_t(Sub(0) + i)].Words, NamedBlock{}.Words);  // routing gone too
  }
}

TEST_F(LoopEvents, KindChangeToALargeTableGrowsTheBlockFirst) {
  // A defaults file whose guard table has six intervals.
  test::TempDir dir;
  Configuration d;
  SetDefaults(d, DefaultsFile(dir.Write("ZavIved.ini", kIni)));
  // Swapping tables 1 and 4 with their texts gives the guard kind a six-interval default, so
  // SetLoopKind must grow loop 0's block by two before refilling it, leaving 20 slots and loop 1's
  // main event intact.
  std::swap(d.IntervalTableList[1], d.IntervalTableList[4]);
  std::swap(d.IntervalTextList[1], d.IntervalTextList[4]);
  const std::string main1 = d.EventList[size_t(d.General.Params(param::LoopMainSlot + 1))].Name;
  SetLoopKind(d, 0, LoopKind::Guard);
  EXPECT_EQ(d.EventList.size(), 2u + 18u);
  EXPECT_EQ(d.EventList[size_t(d.General.Params(param::LoopMainSlot + 1))].Name, main1);
  EXPECT_EQ(d.EventList[size_t(d.General.Params(param::LoopSubSlot) + 4)].Name, Cp("Шлейф1: Last"));
}

TEST_F(LoopEvents, DefaultIntervalsFollowEachLoopsKind) {
  SetLoopKind(c, 1, LoopKind::Guard);
  SetLoopKind(c, 2, LoopKind::Fire);
  c.General.Params(param::LoopIntervalTable + 3) = 4;
  c.IntervalTextList[2].Description = "edited";
  LoadDefaultIntervals(c, *defaults_);
  // LoadDefaultIntervals puts each loop back on its kind's table, so loop 3's table 4 returns to
  // 2, and reloads the table texts, undoing the edited description.
  const int tables[] = {2, 1, 3, 2};
  for (int k = 0; k < kLoopCount; ++k)
    EXPECT_EQ(c.General.Params(param::LoopIntervalTable + k), tables[k]) << k;
  EXPECT_EQ(c.IntervalTextList[2].Description, "C");
  EXPECT_EQ(Name(Sub(1)), "Шлейф2: Alarm");
  EXPECT_EQ(Name(Sub(2)), "Шлейф3: Fire");
  EXPECT_EQ(Name(Main(3)), "Шлейф4: Norm");
}

// Layouts a file may hold: the rules measure the block instead of trusting the table.
TEST_F(LoopEvents, ForeignLayoutsAreNeverWrittenOutsideTheirBlock) {
  // Loop 3's table claims six intervals but its block (at the end) holds three slots.
  c.General.Params(param::LoopIntervalTable + 3) = 4;
  const size_t size = c.EventList.size();
  // ShrinkLoopEvents measures loop 3's block, which holds fewer slots than table 4 claims, and
  // leaves the list size unchanged.
  ShrinkLoopEvents(c, 3, 4);
  EXPECT_EQ(c.EventList.size(), size);

  // A sub slot past the list, a main slot past the list, a missing table: nothing written.
  Configuration before = c;
  c.General.Params(param::LoopSubSlot + 2) = 250;
  c.General.Params(param::LoopMainSlot + 2) = 251;
  // before takes the new general bytes so the checks below compare only the event list.
  before.General = c.General;
  RefillLoopEvents(c, 2);
  RefillLoopMainEvent(c, 2);
  GrowLoopEvents(c, 2);
  EXPECT_EQ(c.EventList, before.EventList);
  // Table 200 does not exist, so neither refill writes.
  c.General.Params(param::LoopIntervalTable + 1) = 200;
  RefillLoopEvents(c, 1);
  RefillLoopMainEvent(c, 1);
  EXPECT_EQ(c.EventList, before.EventList);

  // A count of 0 and one of 1000 in a table.
  c.General.Params(param::LoopIntervalTable + 0) = 5;
  c.IntervalTableList[5].Count() = 0;
  // With no intervals the first sub slot is reset to the undefined name.
  RefillLoopEvents(c, 0);
  EXPECT_EQ(Name(Sub(0) - 1), "Шлейф1: Norm");  // the main event before the block stays
  EXPECT_EQ(Name(Sub(0)), "Событие неопределено");
  c.IntervalTableList[5].Count() = 1000;
  // A count of 1000 is clamped to eight intervals: the main event plus seven sub slots against the
  // three the block had, so four slots are added.
  GrowLoopEvents(c, 0);
  EXPECT_EQ(c.EventList.size(), size + 4);  // eight intervals at most
  RefillLoopEvents(c, 0);
  // Refilling the larger block stops at its end, leaving loop 1's main event just before Sub(1)
  // untouched.
  EXPECT_EQ(Name(Sub(1) - 1), "Шлейф2: Norm");

  // Sub-events laid over the template events are not rewritten.
  c.General.Params(param::LoopSubSlot + 3) = 0;
  RefillLoopEvents(c, 3);
  EXPECT_EQ(Name(0), "A");
}

TEST_F(LoopEvents, GrowingStopsBeforeASlotNumberOverflows) {
  // With 255 slots and loop 3's main event at slot 255, two more slots would push a slot number
  // past what a byte holds, so growing is skipped; loop 0's three existing sub slots are still
  // refilled from table 4.
  c.EventList.resize(255);
  c.General.Params(param::LoopMainSlot + 3) = 255;
  const size_t size = c.EventList.size();
  ChangeLoopInterval(c, 0, 4);
  EXPECT_EQ(c.EventList.size(), size);
  EXPECT_EQ(c.General.Params(param::LoopMainSlot + 3), 255);
  EXPECT_EQ(Name(Sub(0) + 2), "Шлейф1: Интервал 3");  // the three slots it has are filled
}

// Guard, control and fire take default tables 1, 2 and 3, the order of the IntervalDef sections in
// kIni.
TEST(LoopKindTexts, KindsAndTheirDefaults) {
  EXPECT_EQ(LoopKindText(LoopKind::Control), ": Контрольный");
  EXPECT_EQ(LoopKindText(LoopKind::Guard), ": Охранный");
  EXPECT_EQ(LoopKindText(LoopKind::Fire), ": Пожарный");
  EXPECT_EQ(DefaultIntervalTable(LoopKind::Guard), 1);
  EXPECT_EQ(DefaultIntervalTable(LoopKind::Control), 2);
  EXPECT_EQ(DefaultIntervalTable(LoopKind::Fire), 3);
}

}  // namespace
}  // namespace zv
