// The Presentation step of tavuunx, in a real terminal.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

// The Files step with labels typed at the screen.
testing::AssertionResult screen_job(TerminalSession& t) {
  if (auto c = choose(t, FICHIERS, FICHIERS); !c) return c;
  if (auto n = fill(t, 6, 23, ""); !n) return n;
  if (auto o = fill(t, 7, 23, "out.txt"); !o) return o;
  return menu_at(t, PRESENTATION);
}

std::string one_format(int width, int lines) {
  return format_line("Essai", 1, width, lines, 0, 0, 0, 1, 0);
}

TEST(PresentationScreen, WithoutAFormatSaysSoUnderTheMenu) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(8, 2, "Format a definir ..."));
  ASSERT_TRUE(t.wait_for_text_at(EXECUTION, 3, ">"));
  EXPECT_EQ(t.row(1), "!+++++++++++++++++++++\"");
}

TEST(PresentationScreen, SeventeenLinesOfSixtyNineCharactersAreShownWhole) {
  Folder dir;
  dir.write("formats.txt", one_format(69, 17));
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  EXPECT_EQ(t.row(1), "!+ F1 Attribut (\\code_decimal_en_3_pos ou ascii ) +++++++++++++++\"");
  EXPECT_EQ(t.row(2), "* Champs : __  Activation    : _________________________________ *");
  EXPECT_EQ(t.row(3), "*              Desactivation : _________________________________ *");
  EXPECT_EQ(t.row(4), "!+Placez les champs " + std::string(50, '+') + "\"");
  for (int r = 5; r <= 21; ++r) EXPECT_EQ(t.row(r), "*" + std::string(69, ' ') + "*") << r;
  EXPECT_EQ(t.row(22), "#" + std::string(69, '+') + "$");
  EXPECT_EQ(t.row(23), "");
}

TEST(PresentationScreen, EighteenLinesOrSeventyCharactersAreTooLarge) {
  for (auto [width, lines] : {std::pair{20, 18}, {70, 3}, {20, -1}}) {
    Folder dir;
    dir.write("formats.txt", one_format(width, lines));
    TerminalSession t(TAVUUNX_PATH, in(dir));
    ASSERT_TRUE(pick_first_format(t));
    ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
    ASSERT_TRUE(t.wait_for_text_at(8, 3, "Trop grande..."));
    ASSERT_TRUE(cursor_at(t, 8, 17));
    EXPECT_EQ(t.row(1), "!+++++++++++++++++++++\"") << "no panel drawn";
    t.press("Enter");
    ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
    ASSERT_TRUE(t.wait_for_text_at(9, 1, "Menu presen. omis"));
  }
}

TEST(PresentationScreen, ScreenLabelsTheirTitleUpStoresAndGoesBackAndEntriesComeBack) {
  Folder dir;
  dir.write("formats.txt", one_format(20, 3));
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(screen_job(t));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  EXPECT_EQ(t.row(1), "!+ F1 Attribut (\\code_decimal_en_3pos ou ascii  ) +++++++++++++++\"");
  EXPECT_EQ(t.row(2), "* Ligne  : __  Activation    : _________________________________ *");
  EXPECT_EQ(t.text_at(4, 1, 22), "!+ Texte a imprimer +\"");
  EXPECT_EQ(t.text_at(8, 1, 22), "#" + std::string(20, '+') + "$");
  // Up on line 1 goes on to line 2.
  ASSERT_TRUE(fill(t, 5, 2, "Antoine", "Up"));
  ASSERT_TRUE(fill(t, 6, 2, "Rue"));
  // Text ended with Up on line 3 is stored, and the cursor goes back to line 2.
  ASSERT_TRUE(fill(t, 7, 2, "TOURNAI", "Up"));
  ASSERT_TRUE(cursor_at(t, 6, 2));
  t.press("Enter");
  ASSERT_TRUE(cursor_at(t, 7, 2));
  t.press("Enter");
  ASSERT_TRUE(menu_at(t, EXECUTION));
  // The entries come back the next time; an empty entry keeps the old one.
  ASSERT_TRUE(choose(t, EXECUTION, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(7, 1, "*TOURNAI"));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  EXPECT_EQ(t.text_at(5, 1, 22), "*Antoine             *");
  EXPECT_EQ(t.text_at(6, 1, 22), "*Rue                 *");
  EXPECT_EQ(t.text_at(7, 1, 22), "*TOURNAI             *");
  // Typed over, not edited: a shorter entry replaces the old one whole.
  ASSERT_TRUE(fill(t, 5, 2, "Odile"));
  ASSERT_TRUE(cursor_at(t, 6, 2));
  EXPECT_EQ(t.text_at(5, 1, 22), "*Odile               *");
  // The leave key: the step is not done.
  t.press("F10");
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Menu presen. omis"));
}

TEST(PresentationScreen, F1OpensTheDialogAndInputGoesOnAtTheNextLine) {
  Folder dir;
  dir.write("formats.txt", one_format(30, 4));
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "1"));
  ASSERT_TRUE(fill(t, 6, 2, "3+4", "F1"));
  // Step 1, the number: an empty entry asks again.
  ASSERT_TRUE(cursor_at(t, 2, 12));
  t.press("Enter");
  ASSERT_TRUE(cursor_at(t, 2, 12));
  ASSERT_TRUE(fill(t, 2, 12, "3"));
  // Steps 2 and 3, the strings.
  ASSERT_TRUE(fill(t, 2, 32, "\\027E"));
  ASSERT_TRUE(fill(t, 3, 32, "\\027F"));
  ASSERT_TRUE(cursor_at(t, 7, 2));
  EXPECT_EQ(t.text_at(2, 1, 66),
            "* Champs : 3_  Activation    : \\027E____________________________ *");
  EXPECT_EQ(t.text_at(3, 31, 36), " \\027F____________________________ *");
  EXPECT_EQ(t.text_at(6, 1, 32), "*3+4" + std::string(27, ' ') + "*");
}

TEST(PresentationScreen, AFormatOfNoLinesShowsAnEmptyBoxAndIsDone) {
  Folder dir;
  dir.write("formats.txt", one_format(8, 0));
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  ASSERT_TRUE(menu_at(t, EXECUTION));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Menu fichier omis"));
  EXPECT_EQ(t.output().find("Menu presen. omis"), std::string::npos);
  EXPECT_NE(t.output().find("!++++++++\""), std::string::npos);
  EXPECT_NE(t.output().find("#++++++++$"), std::string::npos);
}

// From the menu with its mark on row from, lays out line 1 of a delimited job as field 1
// with an attribute typed in the dialog, then prints; printed gets what was printed.
testing::AssertionResult print_with_attribute(TerminalSession& t, const Folder& dir, int from,
                                              const std::string& on, const std::string& off,
                                              std::string& printed) {
  if (auto c = choose(t, from, PRESENTATION); !c) return c;
  if (auto f = fill(t, 5, 2, "1", "F1"); !f) return f;
  if (auto n = fill(t, 2, 12, "1"); !n) return n;
  if (auto a = fill(t, 2, 32, on); !a) return a;
  if (auto d = fill(t, 3, 32, off); !d) return d;
  if (auto l = fill(t, 6, 2, "2"); !l) return l;
  if (auto m = menu_at(t, EXECUTION); !m) return m;
  t.press("Enter");
  if (auto e = t.wait_for_text("etiquettes."); !e) return e;
  if (auto q = t.wait_for_text_at(QUITTER, 3, ">"); !q) return q;
  printed = dir.read("out.txt");
  return testing::AssertionSuccess();
}

TEST(PresentationScreen, AnAttributeGoesAroundItsFieldUntilAnEmptyStringSwitchesItOff) {
  Folder dir;
  dir.write("formats.txt", one_format(30, 2));
  dir.write("data.txt", "Antoine;TOURNAI;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "data.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  std::string printed;
  ASSERT_TRUE(print_with_attribute(t, dir, PRESENTATION, "\\027E", "\\027F", printed));
  EXPECT_NE(printed.find("\x1b"
                         "EAntoine\x1b"
                         "F"),
            std::string::npos)
      << printed;
  // Asked again for field 1 with an empty string to switch it off: printed plain.
  ASSERT_TRUE(print_with_attribute(t, dir, QUITTER, "<b>", "", printed));
  EXPECT_NE(printed.find("Antoine"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("<b>"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("\x1b"), std::string::npos) << printed;
}

// With a header record, a line may name fields by their header names; a name the header
// lacks is said under the box and the line asked again, the refused text wiped.
TEST(PresentationScreen, ANameInNoHeaderIsRefusedAndTheLineAskedAgain) {
  Folder dir;
  dir.write("formats.txt", one_format(20, 2));
  dir.write("noms.txt", "Nom;Ville\nAnne;Metz\n");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"--entete"}));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "noms.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "Nom+Pays"));
  ASSERT_TRUE(t.wait_for_row(8, "Champ absent de l'entete : Pays"));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  EXPECT_EQ(t.text_at(5, 2, 20), std::string(20, ' ')) << "the refused text wiped";
  ASSERT_TRUE(fill(t, 5, 2, " ville + NOM"));
  ASSERT_TRUE(t.wait_for_row(8, ""));
  ASSERT_TRUE(fill(t, 6, 2, ""));
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("     1 etiquettes."));
  EXPECT_EQ(dir.read("out.txt"), "Metz Anne           \r\n                    \r\n\f");
  ASSERT_TRUE(t.wait_until([&] { return mark_row(t) != 0; }, "the menu back"));
  ASSERT_TRUE(quit(t, mark_row(t)));
}

}  // namespace
