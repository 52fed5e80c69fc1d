// F3 at the Presentation step of tavuunx: the first labels as they will print, in the
// label grid, the lines too long marked, then the line given back as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

TEST(Preview, F3ShowsTheFirstLabelsAsTheyWillPrintAndGivesTheLineBack) {
  Folder dir;
  // Two labels across of 10 characters and 2 lines, two rows a page.
  dir.write("formats.txt", format_line("Petit", 2, 10, 2, 1, 2, 1, 2, 0));
  dir.write("adresses.txt",
            "Dupont;Jean;12 rue Haute;\nMartin;Paul;3 place du Marche;\n"
            "Durand;Anne;8 bd Hugo;\nPetit;Luc;1 rue Courte;\nCinq;Eve;5 rue;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "labels.prn"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  t.send("2+1\r");
  ASSERT_TRUE(cursor_at(t, 6, 2));
  t.send("3");  // typed, not yet entered: the preview counts it
  ASSERT_TRUE(cursor_at(t, 6, 3));
  const std::string before = t.screen_dump();

  t.press("F3");
  // Written at once, the help line last.
  ASSERT_TRUE(t.wait_for_text_at(25, 1, " Une touche : retour "));
  EXPECT_EQ(t.text_at(1, 1, 34), " Apercu : les premieres etiquettes");
  // Row by row, the labels across: the first sheet's four, each in its frame, a line cut at
  // the label's edge ending in ">".
  EXPECT_EQ(t.text_at(2, 1, 12), "!++++++++++\"");
  EXPECT_EQ(t.text_at(3, 1, 12), "*Jean Dupon>");
  EXPECT_EQ(t.text_at(4, 1, 12), "*12 rue Hau>");
  EXPECT_EQ(t.text_at(5, 1, 12), "#++++++++++$");
  EXPECT_EQ(t.text_at(3, 14, 12), "*Paul Marti>");
  EXPECT_EQ(t.text_at(6, 1, 12), "!++++++++++\"");
  EXPECT_EQ(t.text_at(7, 1, 12), "*Anne Duran>");
  EXPECT_EQ(t.text_at(8, 1, 12), "*8 bd Hugo *");
  EXPECT_EQ(t.text_at(7, 14, 12), "*Luc Petit *");
  // No more than the sheet's first page.
  EXPECT_EQ(t.text_at(11, 1, 12), std::string(12, ' '));

  t.send("z");  // any key: the line as it was, the key not typed
  ASSERT_TRUE(t.wait_until(
      [&] {
        return !t.altscreen() && t.screen_dump() == before && t.cursor() == std::pair{6, 3};
      },
      "the screen and the cursor as they were before the preview"));
}

}  // namespace
