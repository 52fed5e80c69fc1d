// The printing run drawn as pages, read back as a reader of the PDF reads it (poppler's
// pdfinfo and pdftotext): the paper and the pages, where each label's words land, the
// characters of the data, what is never drawn, the PNG, and a sheet template's places.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/job/page_setup.h"
#include "engine/job/sheet_places.h"
#include "run_support.h"
#include "tests/support/pdf_words.h"
#include "tests/support/shell_run.h"

namespace {

using runtest::Format;
using runtest::use_format;

using testsupport::Word;

class PagesTest : public runtest::RunTest {
 protected:
  // Runs the job into out.pdf (or another name) and gives its words.
  std::vector<Word> words_of_run(const std::string& name = "out.pdf") {
    outputfile = dir.path(name);
    EXPECT_EQ(execution(msg), RUN_DONE) << msg.all();
    return words(outputfile);
  }
  static std::vector<Word> words(const std::string& pdf) { return testsupport::pdf_words(pdf); }
  static std::string info(const std::string& pdf, const std::string& field) {
    return testsupport::pdf_info(pdf, field);
  }
  static const Word* find(const std::vector<Word>& all, const std::string& text) {
    for (const Word& w : all)
      if (w.text == text) return &w;
    return nullptr;
  }
  // The word text of the first page's top line that stands furthest left.
  static const Word* leftmost(const std::vector<Word>& all, const std::string& text) {
    const Word* found = nullptr;
    for (const Word& w : all)
      if (w.text == text && w.page == 1 &&
          (!found || w.y < found->y - 1 || (std::fabs(w.y - found->y) < 1 && w.x < found->x)))
        found = &w;
    return found;
  }
};

// Six records, three labels a row, two rows a page: the first word of each label names
// it ("A1" ... "F1"), the second line's too ("A2" ...).
std::string six_records() {
  std::string data;
  for (char c = 'A'; c <= 'F'; ++c)
    data += std::string(1, c) + "1 x;" + std::string(1, c) + "2 yy;\n";
  return data;
}

TEST_F(PagesTest, PaperAndPagesAreTheSheetsAndTheRunsPageEnds) {
  use_format({.N = 3, .C = 12, .L = 2, .M = 2, .H = 3, .V = 1, .R = 1, .P = 1});
  runtest::delimited_job(dir, six_records(), {"1", "2"});
  words_of_run();
  // The alignment page, then a page for each row of three labels.
  EXPECT_EQ(info(outputfile, "Pages"), "3");
  EXPECT_EQ(info(outputfile, "Page size"), "595.276 x 841.89 pts (A4)");
  ASSERT_EQ(set_page_option("papier", "Letter", PageSource::settings), "");
  words_of_run();
  EXPECT_EQ(info(outputfile, "Page size"), "612 x 792 pts (letter)");
  ASSERT_EQ(set_page_option("papier", "100x60mm", PageSource::settings), "");
  words_of_run();
  EXPECT_EQ(info(outputfile, "Page size"), "283.465 x 170.079 pts");
}

TEST_F(PagesTest, ContinuousFormsGetAsManyRowsAPageAsThePaperHolds) {
  // 0 rows a page: a row is 2 lines and an empty one, 12 pt each, and 60 mm (170 pt) hold
  // 4 such rows: 9 labels, one a row, take 3 pages.
  use_format({.N = 1, .C = 12, .L = 2, .M = 0, .H = 0, .V = 1, .R = 0, .P = 0});
  std::string data;
  for (int i = 1; i <= 9; ++i) data += "L" + std::to_string(i) + ";\n";
  runtest::delimited_job(dir, data, {"1", "2"});
  ASSERT_EQ(set_page_option("papier", "100x60mm", PageSource::command_line), "");
  const std::vector<Word> all = words_of_run();
  EXPECT_EQ(info(outputfile, "Pages"), "3");
  ASSERT_NE(find(all, "L5"), nullptr);
  EXPECT_EQ(find(all, "L4")->page, 1);
  EXPECT_EQ(find(all, "L5")->page, 2);
  EXPECT_NEAR(find(all, "L5")->y, 0, 0.5);
}

TEST_F(PagesTest, EachLabelsWordsLandInTheirCellsAtThePitchAndOffsetAsked) {
  struct Case {
    const char* cpi;
    const char* lpi;
    const char* decalage;
    double dx_mm, dy_mm;
  } cases[] = {
      {"10", "6", "0,0", 0, 0}, {"12", "8", "0,0", 0, 0}, {"16.6", "5.6444", "4.5,7", 4.5, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cpi) + " cpi, " + c.lpi + " lpi, " + c.decalage);
    fresh(terminal_edition);
    use_format({.N = 3, .C = 12, .L = 2, .M = 2, .H = 3, .V = 1, .R = 2, .P = 0});
    runtest::delimited_job(dir, six_records(), {"1", "2"});
    ASSERT_EQ(set_page_option("cpi", c.cpi, PageSource::command_line), "");
    ASSERT_EQ(set_page_option("lpi", c.lpi, PageSource::command_line), "");
    ASSERT_EQ(set_page_option("decalage", c.decalage, PageSource::command_line), "");
    const std::vector<Word> all = words_of_run();
    const double cell = 72 / std::stod(c.cpi), pitch = 72 / std::stod(c.lpi);
    for (int label = 0; label < 6; ++label) {
      const int across = label % 3, row = label / 3;
      for (int line = 0; line < 2; ++line) {
        const std::string name = std::string(1, char('A' + label)) + std::to_string(line + 1);
        const Word* w = find(all, name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_NEAR(w->x, c.dx_mm * 72 / 25.4 + (2 + across * 15) * cell, 0.5) << name;
        EXPECT_NEAR(w->y, c.dy_mm * 72 / 25.4 + (row * 3 + line) * pitch, 0.5) << name;
      }
    }
    // The second word of a line is one blank further, in its own cell.
    const Word* x = leftmost(all, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->x, c.dx_mm * 72 / 25.4 + 5 * cell, 0.5);
  }
}

TEST_F(PagesTest, TheDatasCharactersAreDrawnAsTyped) {
  const std::string words[] = {"Zażółć", "gęślą", "jaźń", "Καλημέρα", "Привет", "東京都", "Ωμέγα"};
  std::string data;
  for (const std::string& w : words) data += w + ";\n";
  for (const char* codage : {"", "utf8", "utf8:cp850"}) {
    SCOPED_TRACE(std::string("codage ") + codage);
    fresh(terminal_edition);
    std::string why;
    ASSERT_TRUE(set_codage(codage, why)) << why;
    use_format({.N = 2, .C = 20, .L = 1, .M = 1, .H = 2, .V = 0, .R = 0, .P = 0});
    runtest::delimited_job(dir, data, {"1"});
    const std::vector<Word> all = words_of_run();
    for (const std::string& w : words) EXPECT_NE(find(all, w), nullptr) << w;
    // With bytes each byte took a column: the second label still starts at its own.
    const Word* second = find(all, "gęślą");
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->x, (1 + 22) * 7.2, 0.5);
  }
}

TEST_F(PagesTest, ACharacterTheMonospaceFontLacksComesFromAnotherOrIsABoxAndCounted) {
  use_format({.N = 1, .C = 12, .L = 1, .M = 0, .H = 0, .V = 0, .R = 0, .P = 0});
  // U+0460, a Cyrillic omega, is in DejaVu Sans and not in DejaVu Sans Mono; U+10FFFD, a
  // private use character of the last plane, is in no font.
  runtest::delimited_job(dir,
                         "\xD1\xA0mega;\nab\xF4\x8F\xBF\xBD"
                         "\xF4\x8F\xBF\xBD"
                         "c;\n",
                         {"1"});
  const std::vector<Word> all = words_of_run();
  // In a font of its own, the omega is a word of its own to a reader; each in its cell.
  const Word* omega = find(all, "\xD1\xA0");
  const Word* rest = find(all, "mega");
  ASSERT_NE(omega, nullptr);
  ASSERT_NE(rest, nullptr);
  EXPECT_NEAR(omega->x, 0, 0.5);
  EXPECT_NEAR(rest->x, 7.2, 0.5);
  const std::string fonts = testsupport::shell_run("pdffonts \"" + outputfile + "\"").out;
  EXPECT_NE(fonts.find("+DejaVuSansMono "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("+DejaVuSans "), std::string::npos) << fonts;
  EXPECT_EQ(msg.shown.back(), "Caracteres sans police (dessines en carres) : 2");
  // A job whose characters all have a glyph says nothing of it.
  fresh(terminal_edition);
  use_format({.N = 1, .C = 12, .L = 1, .M = 0, .H = 0, .V = 0, .R = 0, .P = 0});
  runtest::delimited_job(dir, "plain;\n", {"1"});
  words_of_run();
  EXPECT_EQ(msg.shown.back().find("Caracteres sans police"), std::string::npos);
}

TEST_F(PagesTest, PrinterCommandsAreNeverDrawn) {
  use_format({.N = 2,
              .C = 12,
              .L = 2,
              .M = 0,
              .H = 2,
              .V = 0,
              .R = 1,
              .P = 1,
              .before = "XDEBUTX\\027E",
              .after = "XFINX\\012"});
  runtest::delimited_job(dir, six_records(), {"1", "2"});
  // An attribute on field 2: its strings go to a printer, never on a page.
  attr[2] = '1';
  avtchamp[2] = "XGRASX";
  aprchamp[2] = "XMAIGREX";
  const std::vector<Word> all = words_of_run();
  for (const Word& w : all) EXPECT_EQ(w.text.find('X'), std::string::npos) << w.text;
  // The labels keep their columns, the attribute taking none.
  ASSERT_NE(find(all, "B2"), nullptr);
  EXPECT_NEAR(find(all, "B2")->x, 14 * 7.2, 0.5);
  EXPECT_EQ(info(outputfile, "Pages"), "4");
}

// The width and height a PNG's header gives.
std::pair<uint32_t, uint32_t> png_size(const std::string& bytes) {
  const auto at = [&bytes](std::size_t i) {
    return uint32_t(uint8_t(bytes[i])) << 24 | uint32_t(uint8_t(bytes[i + 1])) << 16 |
           uint32_t(uint8_t(bytes[i + 2])) << 8 | uint32_t(uint8_t(bytes[i + 3]));
  };
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  return {at(16), at(20)};
}

TEST_F(PagesTest, APngIsTheFirstPageAt150Dpi) {
  use_format({.N = 3, .C = 12, .L = 2, .M = 2, .H = 3, .V = 1, .R = 1, .P = 0});
  runtest::delimited_job(dir, six_records(), {"1", "2"});
  outputfile = dir.path("apercu.PNG");
  ASSERT_EQ(execution(msg), RUN_DONE);
  EXPECT_EQ(png_size(runtest::slurp(outputfile)), (std::pair<uint32_t, uint32_t>{1240, 1754}));
  ASSERT_EQ(set_page_option("papier", "Letter", PageSource::settings), "");
  ASSERT_EQ(execution(msg), RUN_DONE);
  EXPECT_EQ(png_size(runtest::slurp(outputfile)), (std::pair<uint32_t, uint32_t>{1275, 1650}));
  // --pdf makes it a PDF whatever its name.
  ASSERT_EQ(set_page_option("pdf", "1", PageSource::command_line), "");
  ASSERT_EQ(execution(msg), RUN_DONE);
  EXPECT_EQ(runtest::slurp(outputfile).substr(0, 5), "%PDF-");
}

TEST_F(PagesTest, ASheetTemplatesPlacesPutEachLabelAtItsOwnCorner) {
  // Two labels across, two rows: four labels a page whose corners are no whole number of
  // cells apart.
  use_format({.N = 2, .C = 10, .L = 2, .M = 3, .H = 4, .V = 2, .R = 2, .P = 0});
  runtest::delimited_job(dir, six_records(), {"1", "2"});
  sheet_places =
      SheetPlaces{300, 400, {{20.5, 30.25}, {160.75, 30.25}, {20.5, 200}, {160.75, 200}}, 5};
  const std::vector<Word> all = words_of_run();
  EXPECT_EQ(info(outputfile, "Page size"), "300 x 400 pts");
  EXPECT_EQ(info(outputfile, "Pages"), "2");
  for (int label = 0; label < 6; ++label) {
    const LabelOrigin& o = sheet_places->origins[static_cast<std::size_t>(label % 4)];
    for (int line = 0; line < 2; ++line) {
      const std::string name = std::string(1, char('A' + label)) + std::to_string(line + 1);
      const Word* w = find(all, name);
      ASSERT_NE(w, nullptr) << name;
      EXPECT_EQ(w->page, 1 + label / 4) << name;
      EXPECT_NEAR(w->x, o.x_pt + 5, 0.5) << name;
      EXPECT_NEAR(w->y, o.y_pt + 5 + line * 12, 0.5) << name;
    }
  }
  const Word* x = leftmost(all, "x");
  ASSERT_NE(x, nullptr);
  EXPECT_NEAR(x->x, 20.5 + 5 + 3 * 7.2, 0.5);
}

}  // namespace
