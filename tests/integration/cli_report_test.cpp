// zuzavizar-cli report: the PDF and the HTML of a settings file say the same, name everything a
// reader looks for and keep the secrets back unless asked; bad input leaves no report behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "model/text_1251.h"
#include "report/report.h"
#include "support/cli_fixture.h"
#include "support/report_texts.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

// The words of an HTML page's body, tags dropped and entities read.
std::string HtmlText(const std::string& html) {
  // The text starts at "<body>", so the head's text is left out. A page without that tag makes
  // find return npos, and substr then throws std::out_of_range.
  std::string body = html.substr(html.find("<body>"));
  // Tags become a space rather than nothing, so the words of neighbouring cells stay apart.
  body = std::regex_replace(body, std::regex("<[^>]*>"), " ");
  // "&amp;" comes last. Replaced first, it would turn "&amp;lt;" into "<" instead of "&lt;".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [entity, ch] : entities)
    body = std::regex_replace(body, std::regex(entity), ch);
  return body;
}

class CliReport : public test::CliFixture {
 protected:
  // The text of a PDF in the order it is drawn, cell after cell.
  std::string PdfText(const std::string& pdf) {
    // -raw keeps the order of the content stream, and "-" sends the text to stdout.
    const ProcessResult r = test::RunProcess("/usr/bin/pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"}, {});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return r.Out;
  }
  int PageCount(const std::string& pdf) {
    const ProcessResult r = test::RunProcess("/usr/bin/pdfinfo", {pdf}, {});
    std::smatch m;
    // Without a "Pages:" line the count is 0, which fails the later check for more than three
    // pages.
    return std::regex_search(r.Out, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
  }
  std::string Read(const std::string& path) {
    // Binary mode keeps the PDF bytes as they are. A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(CliReport, PdfAndHtmlNameEverythingAndSayTheSame) {
  const Configuration c = test::RichReportConfiguration();
  const std::string dat = Save(c, "rich.dat");
  for (const bool secrets : {false, true}) {
    SCOPED_TRACE(secrets ? "with secrets" : "without secrets");
    const std::string pdf = dir.File(secrets ? "secrets.pdf" : "rich.pdf");
    const std::string html = dir.File(secrets ? "secrets.html" : "rich.html");
    std::vector<std::string> pdfArgs = {"report", dat, "-o", pdf}, htmlArgs = {"report", dat, "-o", html};
    // The comma operator adds the flag to both argument lists.
    if (secrets) pdfArgs.push_back("--with-secrets"), htmlArgs.push_back("--with-secrets");
    ProcessResult r = Cli(pdfArgs);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    r = Cli(htmlArgs);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(Read(pdf).substr(0, 5), "%PDF-");

    const std::string pdfText = PdfText(pdf);
    const std::string htmlText = HtmlText(Read(html));
    for (const std::string* text : {&pdfText, &htmlText}) {
      const std::string line = test::OneLine(*text);
      for (const std::string& expected : test::ExpectedReportTexts(c))
        EXPECT_NE(line.find(expected), std::string::npos) << expected;
      const std::set<std::string> words = test::Words(*text);
      for (const UserRec& u : c.UserRecList) EXPECT_TRUE(words.count(std::to_string(u.UserNumber())));
      // Each secret must be present exactly when --with-secrets was given; kHiddenSecret follows
      // the opposite rule.
      for (const std::string& secret : test::ReportSecrets(c)) EXPECT_EQ(words.count(secret), secrets ? 1u : 0u) << secret;
      EXPECT_EQ(words.count(kHiddenSecret), secrets ? 0u : 1u);
    }
    // The same words, but for the page footers.
    std::set<std::string> pdfWords = test::Words(pdfText);
    const int pages = PageCount(pdf);
    EXPECT_GT(pages, 3);
    // The footer words are removed from the PDF set only. The page numbers go from both sets, so a
    // number word that is also a page number is not compared.
    pdfWords.erase("Страница");
    pdfWords.erase("из");
    std::set<std::string> htmlWords = test::Words(htmlText);
    for (int page = 1; page <= pages; ++page) {
      // With 4 pages, the words "1" to "4" are dropped from both sets.
      pdfWords.erase(std::to_string(page));
      htmlWords.erase(std::to_string(page));
    }
    std::vector<std::string> onlyPdf, onlyHtml;
    // std::set keeps its words sorted, as set_difference needs. Both differences must come out
    // empty.
    std::set_difference(pdfWords.begin(), pdfWords.end(), htmlWords.begin(), htmlWords.end(),
                        std::back_inserter(onlyPdf));
    std::set_difference(htmlWords.begin(), htmlWords.end(), pdfWords.begin(), pdfWords.end(),
                        std::back_inserter(onlyHtml));
    EXPECT_EQ(onlyPdf, std::vector<std::string>{});
    EXPECT_EQ(onlyHtml, std::vector<std::string>{});
  }
  // A report with the secrets in it is its owner's only.
  const auto perms = fs::status(dir.File("secrets.pdf")).permissions();
  // No read, write or execute bit may be left for group or others.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(CliReport, BadInputFailsAndLeavesNoReport) {
  const std::string dat = Save(test::RichReportConfiguration(), "good.dat");
  // 300 bytes of 0x7f are no settings file.
  const std::string garbage = dir.Write("garbage.dat", std::string(300, '\x7f'));
  // Exit code 1 means the input or output failed at run time. Exit code 2 is for a .txt output and
  // for a missing -o.
  struct Case {
    std::vector<std::string> Args;
    int Exit;
    std::string Output;
  } cases[] = {
      {{"report", dir.File("missing.dat"), "-o", dir.File("a.pdf")}, 1, dir.File("a.pdf")},
      {{"report", garbage, "-o", dir.File("b.pdf")}, 1, dir.File("b.pdf")},
      {{"report", garbage, "-o", dir.File("b.html")}, 1, dir.File("b.html")},
      {{"report", dat, "-o", dir.File("no-such-folder/c.pdf")}, 1, dir.File("no-such-folder/c.pdf")},
      {{"report", dat, "-o", dir.File("d.txt")}, 2, dir.File("d.txt")},
      {{"report", dat}, 2, ""},
  };
  for (const Case& k : cases) {
    const ProcessResult r = Cli(k.Args);
    EXPECT_EQ(r.ExitCode, k.Exit) << k.Args[1] << r.Err;
    EXPECT_FALSE(r.Err.empty());
    // The last case has no output path, so there is no file to look for.
    if (!k.Output.empty()) {
      EXPECT_FALSE(fs::exists(k.Output)) << k.Output;
    }
  }
  // Nothing but the inputs is left in the folder: no temporary files either.
  size_t files = 0;
  // dir.File("") names the folder itself. Only good.dat and garbage.dat may be in it.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.File(""))) ++files;
  EXPECT_EQ(files, 2u);
}

}  // namespace
}  // namespace zv
