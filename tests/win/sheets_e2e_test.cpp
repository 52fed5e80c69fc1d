// tavu with the format of a label sheet named on its command line: the Formats step is
// done from the start, and the labels are laid out as the sheet has them.
#include <gtest/gtest.h>

#include <string>

#include "tests/win/tavu_dir.h"

namespace {

using tavutest::alt;
using tavutest::enter;
using tavutest::kExecutionRow;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

TEST(TavuSheets, TheSheetsFormatIsTheJobsFromTheStart) {
  TavuDir d;
  d.write("adresses.txt", "Dupont;Jean\nMartin;Paul\nDurand;Anne\n");
  testsupport::Launch launch = d.launch({"--modele=Testa T100"});
  launch.env = {{"XDG_DATA_DIRS", "/nonexistent"},
                {"XDG_DATA_HOME", "/nonexistent"},
                {"TAVU_MODELES", std::string(FIXTURES_DIR) + "/sheets"}};
  TerminalSession t(d.program(), launch);
  ASSERT_TRUE(menu_ready(t, 1));
  t.send(alt('i'));
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  enter(t, "adresses.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter asked"));
  enter(t, ";");
  enter(t, "etiquettes.prn");
  ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
  // Presentation: the sheet's seven lines a label, two of them filled.
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
  for (const char* line : {"1", "2", "", "", "", "", ""}) enter(t, line);
  ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     3 \x82tiquettes.")));
  t.send(alt('q'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));

  // 25 characters a label at 10 cpi inside the sheet's 2 mm margins, 28 from one label's
  // corner to the next.
  const std::string labels = d.read("etiquettes.prn").value_or("");
  EXPECT_EQ(
      labels.rfind("Dupont" + std::string(22, ' ') + "Martin" + std::string(22, ' ') + "Durand", 0),
      0u)
      << labels;
}

}  // namespace
