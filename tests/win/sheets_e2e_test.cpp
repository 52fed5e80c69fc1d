// tavu with the format of a label sheet named on its command line: the Formats step is
// done from the start, and the labels are laid out as the sheet has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pdf_words.h"
#include "tests/win/tavu_dir.h"

namespace {

using tavutest::alt;
using tavutest::enter;
using tavutest::kExecutionRow;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

// Three addresses printed by tavu on the sheet Testa T100 (3 x 8 labels of 70 x 36 mm,
// a 2 mm markup margin) to output, with the words given on its command line: Files, the
// lines a label has at the pitch asked (seven at 6 lpi) with two of them filled, Execution.
void print_three_on_the_sheet(TavuDir& d, const std::string& output, int lines,
                              std::vector<std::string> args) {
  d.write("adresses.txt", "Dupont;Jean\nMartin;Paul\nDurand;Anne\n");
  args.insert(args.begin(), "--modele=Testa T100");
  testsupport::Launch launch = d.launch(args);
  launch.env = {{"XDG_DATA_DIRS", "/nonexistent"},
                {"XDG_DATA_HOME", "/nonexistent"},
                {"TAVU_MODELES", std::string(FIXTURES_DIR) + "/sheets"},
                // The copy of tavu in the test's folder has no page module beside it.
                {"TAVU_PAGES_MODULE", (std::filesystem::path(TAVU_PATH).parent_path() /
                                       "../lib/tavu/modules/tavu-pages.so")
                                          .string()}};
  TerminalSession t(d.program(), launch);
  ASSERT_TRUE(menu_ready(t, 1));
  t.send(alt('i'));
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  enter(t, "adresses.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter asked"));
  enter(t, ";");
  enter(t, output);
  ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
  for (int i = 1; i <= lines; ++i) enter(t, i <= 2 ? std::to_string(i) : "");
  ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     3 \x82tiquettes.")));
  t.send(alt('q'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
}

TEST(TavuSheets, TheSheetsFormatIsTheJobsFromTheStart) {
  TavuDir d;
  print_three_on_the_sheet(d, "etiquettes.prn", 7, {});
  // 25 characters a label at 10 cpi inside the sheet's 2 mm margins, 28 from one label's
  // corner to the next.
  const std::string labels = d.read("etiquettes.prn").value_or("");
  EXPECT_EQ(
      labels.rfind("Dupont" + std::string(22, ' ') + "Martin" + std::string(22, ' ') + "Durand", 0),
      0u)
      << labels;
}

// The same labels drawn as a PDF at another pitch: each first word at its label's corner on
// the sheet plus the markup margin, whatever the pitch, as tavuunx draws them.
TEST(TavuSheets, ThePdfPutsEachLabelAtItsCornerOnTheSheet) {
  TavuDir d;
  print_three_on_the_sheet(d, "etiquettes.pdf", 10, {"--cpi=12", "--lpi=8"});
  const std::string pdf = d.at("etiquettes.pdf");
  EXPECT_EQ(testsupport::pdf_info(pdf, "Pages"), "1");
  EXPECT_EQ(testsupport::pdf_info(pdf, "Page size"), "595.276 x 841.89 pts (A4)");
  const double mm = 72 / 25.4;
  const std::vector<testsupport::Word> words = testsupport::pdf_words(pdf);
  const std::pair<const char*, double> firsts[] = {{"Dupont", 0}, {"Martin", 70}, {"Durand", 140}};
  for (const auto& [name, corner_mm] : firsts) {
    const auto w = std::find_if(words.begin(), words.end(),
                                [&](const testsupport::Word& word) { return word.text == name; });
    ASSERT_NE(w, words.end()) << name;
    EXPECT_NEAR(w->x, (corner_mm + 2) * mm, 0.5) << name;
    EXPECT_NEAR(w->y, (4.5 + 2) * mm, 0.5) << name;
  }
}

}  // namespace
