// The rows of "Сравнение с устройством": one row per value a page shows differently, labelled
// as the page words it, in tab order; a loop's kind stands for what it decides.
#include "model/difference_rows.h"

#include <gtest/gtest.h>

#include "model/event_table.h"
#include "model/loop_events.h"
#include "model/set_defaults.h"
#include "model/text_1251.h"

namespace zv {
namespace {

// Reads the defaults from ZavIved.ini in ZV_BINARY_DIR, or in the current directory when that
// variable is unset. It then adds one destination with one phone dialling 1234. Names are stored
// in CP1251 and shown as UTF-8.
Configuration Delivered() {
  const char* binary = std::getenv("ZV_BINARY_DIR");
  Configuration c;
  SetDefaults(c, DefaultsFile(std::string(binary ? binary : ".") + "/ZavIved.ini"));
  DestinationRec d;
  d.Name = Utf8ToCp1251("Пульт");
  PhoneRec p;
  p.Name = Utf8ToCp1251("Основной");
  p.Dial = "1234";
  d.Phones.push_back(p);
  c.DestinationList.push_back(d);
  return c;
}

// Even an empty list yields the header line of the TSV.
TEST(DifferenceRows, EqualConfigurationsGiveNoRows) {
  const Configuration c = Delivered();
  EXPECT_TRUE(DifferenceRows(c, c).empty());
  EXPECT_EQ(DifferenceRowsTsv({}), "Страница\tЭлемент\tПараметр\tВ редакторе\tВ устройстве\n");
}

// Loop index 1 is labelled "Шлейф 2". Changing its kind alters flags, table, events and options,
// yet all of that collapses into one "Тип шлейфа" row.
TEST(DifferenceRows, APhoneNumberAndALoopKindGiveOneRowEach) {
  const Configuration device = Delivered();
  ASSERT_EQ(KindOfLoop(device, 1), LoopKind::Control);
  Configuration editor = device;
  editor.DestinationList[0].Phones[0].Dial = "5678";
  SetLoopKind(editor, 1, LoopKind::Fire);  // new flags, table, events, options for the loop

  const std::vector<DifferenceRow> rows = DifferenceRows(editor, device);
  const std::vector<DifferenceRow> expected = {
      {"Адресаты", "Пульт / Основной", "Номер телефона", "5678", "1234"},
      {"Шлейфы", "Шлейф 2", "Тип шлейфа", "Пожарный шлейф", "Контрольный вход"}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(DifferenceRowsTsv(rows),
            "Страница\tЭлемент\tПараметр\tВ редакторе\tВ устройстве\n"
            "Адресаты\tПульт / Основной\tНомер телефона\t5678\t1234\n"
            "Шлейфы\tШлейф 2\tТип шлейфа\tПожарный шлейф\tКонтрольный вход\n");
}

// Each case changes one value and must yield exactly one row formatted as its page shows it. The
// reaction time 40 appears as "400 мс.", event codes are padded to three digits, and the PIN is
// masked.
TEST(DifferenceRows, ValuesShowAsThePagesShowThem) {
  const Configuration device = Delivered();
  struct Case {
    const char* What;
    void (*Change)(Configuration&);
    DifferenceRow Row;
  };
  const Case cases[] = {
      {"period", [](Configuration& c) { c.General.Test1Period() = 0x82; },
       {"Общие", "", "Период теста 1", "2 часа", "нет"}},
      {"tick", [](Configuration& c) { c.General.LineFlags() |= 0x80; },
       {"Общие", "", "Тональный набор", "да", "нет"}},
      {"pin code is masked", [](Configuration& c) { c.PinCode = "1234"; },
       {"Общие", "", "PIN-код", "****", ""}},
      {"renamed destination", [](Configuration& c) { c.DestinationList[0].Name = "A"; },
       {"Адресаты", "A", "Название адресата:", "A", "Пульт"}},
      {"reaction time", [](Configuration& c) { c.General.Params(param::LoopReactionTime + 0) = 40; },
       {"Шлейфы", "Шлейф 1", "Время реакции:", "400 мс.", "60 мс."}},
      {"event code", [](Configuration& c) { c.EventList[0].Code() = 7; },
       {"События", "0. " + Cp1251ToUtf8(device.EventList[0].Name), "Код события:", "007",
        PaddedNumber(device.EventList[0].Code(), 3)}},
      {"indication", [](Configuration& c) { c.IndicationFlags &= ~0x80; },
       {"Индикация", "", "Озвучивать тревоги", "нет", "да"}},
  };
  for (const Case& test : cases) {
    Configuration editor = device;
    test.Change(editor);
    const std::vector<DifferenceRow> rows = DifferenceRows(editor, device);
    ASSERT_EQ(rows.size(), 1u) << test.What;
    EXPECT_EQ(rows[0], test.Row) << test.What << ": " << rows[0].Page << " | " << rows[0].Item << " | "
                                 << rows[0].Field << " | " << rows[0].Editor << " | " << rows[0].Device;
  }
}

// A phone present only in the editor gives a row with an empty field and present/absent markers,
// and swapping the arguments swaps the markers. In the TSV the tab inside the name becomes a
// space, and the markers read "есть" and "нет".
TEST(DifferenceRows, AnItemOnOneSideOnlyIsOneRowAndTabsNeverSplitAColumn) {
  const Configuration device = Delivered();
  Configuration editor = device;
  PhoneRec second;
  second.Name = "B\tC";
  editor.DestinationList[0].Phones.push_back(second);
  const std::vector<DifferenceRow> rows = DifferenceRows(editor, device);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (DifferenceRow{"Адресаты", "Пульт / B\tC", "", kItemPresent, kItemAbsent}));
  EXPECT_EQ(DifferenceRows(device, editor)[0].Editor, kItemAbsent);
  EXPECT_NE(DifferenceRowsTsv(rows).find("Пульт / B C\t\tесть\tнет\n"), std::string::npos);
}

}  // namespace
}  // namespace zv
