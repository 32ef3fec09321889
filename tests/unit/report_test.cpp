// The configuration report's content: the sections in the window's tab order, the window's
// wordings for values, secrets kept back unless asked for, and the HTML page made of it.
#include <gtest/gtest.h>

#include "model/page_texts.h"
#include "model/text_1251.h"
#include "report/report.h"
#include "report/report_html.h"
#include "support/report_texts.h"

namespace zv {
namespace {

using test::rich::Cp;

// Gathers the whole report's text through the shared test helper, so tests can search it with
// find.
std::string AllText(const Report& report) { return test::ReportText(report); }

// Walks every cell of every table in every section, in any column, and returns true at the first
// exact match; a cell that only contains the text does not count.
bool HasCell(const Report& report, const std::string& cell) {
  for (const ReportSection& s : report.Sections)
    for (const ReportTable& t : s.Tables)
      for (const auto& row : t.Rows)
        for (const std::string& c : row)
          if (c == cell) return true;
  return false;
}

// The value beside `label` in a "label | value" table of section `title`.
std::string FieldOf(const Report& report, const std::string& title, const std::string& label) {
  for (const ReportSection& s : report.Sections)
    if (s.Title == title)
      for (const ReportTable& t : s.Tables)
        if (t.Header.empty())
          for (const auto& row : t.Rows)
            if (row.size() == 2 && row[0] == label) return row[1];
  return "<none>";
}

// Source name, print time and whether secrets are printed; the first two come back as the title
// section's Источник and Напечатано fields.
ReportOptions Options(bool secrets = false) { return {"rich.dat", "13.12.2026 12:00", secrets}; }

TEST(ConfigurationReport, SectionsFollowTheTabsOfTheWindow) {
  const Report report = BuildReport(test::RichReportConfiguration(), Options());
  std::vector<std::string> titles;
  for (const ReportSection& s : report.Sections) titles.push_back(s.Title);
  // The title section comes first, then one section per tab in the window's order, and the time
  // section last.
  EXPECT_EQ(titles, (std::vector<std::string>{kReportTitle, "Общие", "Адресаты", "Шлейфы", "Реле",
                                              "События", "Отчёты", "Пользователи", "Голос. сообщения",
                                              "Индикация", "Управление", time_text::kTitle}));
  EXPECT_EQ(FieldOf(report, kReportTitle, "Источник"), "rich.dat");
  // Запрограммировано comes from the configuration, not from the options, which set only
  // Напечатано.
  EXPECT_EQ(FieldOf(report, kReportTitle, "Запрограммировано"), "13.12.2026 10:15");
  EXPECT_EQ(FieldOf(report, kReportTitle, "Устройство"), "Версия ПО: v. 3.12");
  EXPECT_EQ(FieldOf(report, kReportTitle, "Напечатано"), "13.12.2026 12:00");
}

TEST(ConfigurationReport, NamesEveryDestinationPhoneEventUserAndLoopKind) {
  const Configuration c = test::RichReportConfiguration();
  const std::string text = test::OneLine(AllText(BuildReport(c, Options())));
  for (const std::string& expected : test::ExpectedReportTexts(c))
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // User numbers are matched against whole words, so number 3 is not found inside 13.
  const std::set<std::string> words = test::Words(AllText(BuildReport(c, Options())));
  for (const UserRec& u : c.UserRecList) EXPECT_TRUE(words.count(std::to_string(u.UserNumber()))) << u.UserNumber();
}

TEST(ConfigurationReport, ValuesReadAsTheWindowShowsThem) {
  Configuration c = test::RichReportConfiguration();
  const Report report = BuildReport(c, Options());
  // Periods, items of the destination boxes, formats without an item, intervals.
  EXPECT_EQ(FieldOf(report, "Общие", "Период теста 1"), "5 часов");
  EXPECT_EQ(FieldOf(report, "Общие", "Тональный набор"), "да");
  EXPECT_EQ(FieldOf(report, "Общие", "Телефонная линия отключена"), "нет");
  EXPECT_EQ(FieldOf(report, "Адресаты", "Режим доставки SMS"), "с предварительным вызовом");
  EXPECT_TRUE(HasCell(report, "неподдерживаемый тип"));
  EXPECT_TRUE(HasCell(report, "Сорвел-Т"));
  const std::string text = AllText(report);
  // Each loop is a line of its own, numbered from 1 and followed by its kind.
  EXPECT_NE(text.find("\nШлейф 1: Пожарный\n"), std::string::npos);
  EXPECT_NE(text.find("\nШлейф 3: Контрольный\n"), std::string::npos);
  EXPECT_NE(text.find("\nИнтервалы\nОщибка: интервал не определён\n"), std::string::npos);
  // The event that the rich configuration routes to destinations 1, 3, 6 and 8.
  EXPECT_TRUE(HasCell(report, "Адресат 1, Адресат 3, Адресат 6, Адресат 8"));
  EXPECT_TRUE(HasCell(report, "Инженер"));
  EXPECT_EQ(FieldOf(report, "Индикация", "Исполнение БВИ"), "Мелот");
}

TEST(ConfigurationReport, SecretsArePrintedOnlyWhenAskedFor) {
  const Configuration c = test::RichReportConfiguration();
  const std::vector<std::string> secrets = test::ReportSecrets(c);
  // More than 30 secrets are required, so the loop below covers a broad set rather than a handful.
  ASSERT_GT(secrets.size(), 30u);
  const Report hidden = BuildReport(c, Options(false));
  const Report shown = BuildReport(c, Options(true));
  const std::set<std::string> hiddenWords = test::Words(AllText(hidden));
  const std::set<std::string> shownWords = test::Words(AllText(shown));
  for (const std::string& secret : secrets) {
    // Each secret, as a whole word, must be absent from the hidden report and present in the shown
    // one.
    EXPECT_FALSE(hiddenWords.count(secret)) << secret;
    EXPECT_TRUE(shownWords.count(secret)) << secret;
  }
  // Hidden secrets are replaced by the kHiddenSecret text rather than dropped, so their rows stay.
  EXPECT_TRUE(hiddenWords.count(kHiddenSecret));
  EXPECT_EQ(FieldOf(hidden, "Общие", "PIN-код"), kHiddenSecret);
  EXPECT_EQ(FieldOf(shown, "Общие", "PIN-код"), "98765");
}

TEST(ConfigurationReport, AnEmptySecretStaysEmpty) {
  Configuration c = test::RichReportConfiguration();
  c.PinCode.clear();
  EXPECT_EQ(FieldOf(BuildReport(c, Options()), "Общие", "PIN-код"), "");
}

TEST(ConfigurationReport, OriginAndFileNameComeFromTheSettingsFile) {
  Configuration c;
  c.CurrentFileName = "/home/user/Settings/Склад.dat";
  // Only the last path part is kept, and the report file takes the same base name with .pdf in
  // place of .dat.
  EXPECT_EQ(ReportOrigin(c), "Склад.dat");
  EXPECT_EQ(ReportFileName(c), "Склад.pdf");
  // A configuration read from the device carries kReadFileName and is reported as kReadFromDevice.
  c.CurrentFileName = kReadFileName;
  EXPECT_EQ(ReportOrigin(c), kReadFromDevice);
}

TEST(ReportHtml, TablesKeepTheirHeaderRowAndTextsAreEscaped) {
  Configuration c = test::RichReportConfiguration();
  // A name holding tags, an ampersand and quotes, passed through Cp as model texts are.
  c.DestinationList[0].Name = Cp("<b>Склад & \"двор\"</b>");
  const std::string html = ReportHtml(BuildReport(c, Options()));
  // All four characters come out as entities, and the next check shows no raw tag survives.
  EXPECT_NE(html.find("&lt;b&gt;Склад &amp; &quot;двор&quot;&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<b>Склад"), std::string::npos);
  // A table with a header prints it inside thead as th cells, here the events table's N and
  // Событие columns.
  EXPECT_NE(html.find("<thead><tr><th>N</th><th>Событие</th>"), std::string::npos);
  // The page declares UTF-8 and names the report's font family.
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find(kReportFontFamily), std::string::npos);
}

}  // namespace
}  // namespace zv
