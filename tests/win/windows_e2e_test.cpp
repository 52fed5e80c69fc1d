// tavu's step windows at their places on the screen, driven through a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "tests/win/tavu_dir.h"

namespace {

using tavutest::fixture;
using tavutest::lit_row;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

// Titles and menu rows are written as Unicode because the screen reader gives back what the
// terminal shows. Texts written as code page 437 bytes go through utf8() before they are compared.
const char* const chooser_title = "Formats pr\u00e9d\u00e9finis";
const char* const menu_row_12 =
    "\u255a\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
    "\u2550\u2550\u2550\u2550\u2550\u2550\u255d";
// The windows driven here all cover row 6 of the menu while they stand, so finding this row whole
// again is how the tests know that a window has gone and the menu reads the keys.
const char* const execution_row = "\u2551 Ex\u00e9cution          \u2551";

std::string alt(char letter) {
  // The std::string must come first: a plain literal plus a char would be pointer arithmetic.
  // Escape and the letter leave in one send, so they arrive together as one Alt key.
  return std::string("\x1b") + letter;
}

void enter(TerminalSession& t, const std::string& text) {
  // An empty text sends Enter alone, which answers a question with nothing.
  t.send(text);
  t.press("Enter");
}

// A formats file line in the writer's layout.
std::string format_line(const char* name, int across, int chars, int lines) {
  // A line takes 30 characters of name, eight times five for the numbers and five for the ending,
  // 75 in all, plus the closing zero. The buffer holds that with room to spare while the numbers
  // stay within four digits. A longer name is cut at 30.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-30.30s;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%4d;;;\r\n", name, across,
                chars, lines, 0, 1, 0, 5, 0);
  return buf;
}

// Whether a frame stands with its top-left corner at row, col and the bottom-right one
// at row2, col2 (rows and columns from 1).
testing::AssertionResult frame_at(TerminalSession& t, int row, int col, int row2, int col2) {
  // Only the four single-line corners are compared, so a window one row or column off fails, and
  // the double-line frame of the menu is not taken for a window. Polling is needed because the
  // program draws while the test reads.
  return t.wait_until(
      [&] {
        return t.cell_char(row, col) == U'\u250c' && t.cell_char(row2, col2) == U'\u2518' &&
               t.cell_char(row, col2) == U'\u2510' && t.cell_char(row2, col) == U'\u2514';
      },
      "a frame");
}

// Opens the chooser from the main menu, the highlight being on Format.
testing::AssertionResult open_chooser(TerminalSession& t) {
  // This works from the main menu only: inside the chooser the same key ends the choice.
  t.send(alt('f'));
  return t.wait_for_text(chooser_title);
}

TEST(TavuFormats, SpaceThreeTimesThenAltFChoosesTheSecondFormat) {
  TavuDir d(fixture("formats.txt"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  // The creation entry comes first and the formats follow in file order, one per row. The literal
  // is cut after \x82 because the "a" that follows is a hexadecimal digit and would be read as
  // part of the escape.
  EXPECT_EQ(t.text_at(5, 4, 30), utf8("Cr\x82"
                                      "ation d'un nouveau format  "));
  EXPECT_EQ(t.text_at(6, 4, 11), "Une colonne");
  EXPECT_EQ(t.text_at(7, 4, 19), "Adresses 2 de front");
  t.send("   ");
  // The highlight is awaited before Alt+F, so the choice is known to be made from row 7.
  ASSERT_TRUE(t.wait_until([&] { return t.bg(7, 4) == testsupport::indexed(7); }, "lit"));
  t.send(alt('f'));
  ASSERT_TRUE(t.wait_for_row(5, "\u2551 Pr\u00e9sentation       \u2551"));
  // The presentation window has the chosen format's size: 3 lines of 20.
  t.send(alt('p'));
  // The border adds one cell on each side: rows 7 to 9 hold the 3 lines and columns 3 to 22 the 20
  // characters.
  ASSERT_TRUE(frame_at(t, 6, 2, 10, 23));
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
}

TEST(TavuFormats, AltFAfterDownChoosesTheCreationEntry) {
  TavuDir d(fixture("formats.txt"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  t.press("Down");
  // The closing key matters: Down then Alt+F is expected to give the creation entry, whereas in
  // present() below Down once then Enter takes the first format.
  t.send(alt('f'));
  ASSERT_TRUE(t.wait_for_text(" Nouveau format "));
  ASSERT_TRUE(frame_at(t, 4, 2, 23, 78));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, "Nom du nouveau format ............ : "));
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{5, 41}; }, "the name asked"));
  // F10 abandons the form: the step is not done.
  t.press("F10");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  t.send(alt('p'));
  t.send(alt('e'));
  // Files is the step named here although the format is undone as well.
  ASSERT_TRUE(t.wait_for_text_at(10, 2, "Fichiers omis.."));
  EXPECT_EQ(d.read("formats.txt"), fixture("formats.txt"));
}

TEST(TavuFormats, WithoutFormatsFileTheCreationEntryAloneAndOCreatesTheFile) {
  TavuDir d;
  d.write("formats.txt.cwd", "");
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  EXPECT_EQ(t.text_at(10, 2, 18), "Pas de formats ...") << "still shown with the chooser";
  EXPECT_EQ(t.cell_char(6, 2), U'\u2514') << "one row";
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text(" Nouveau format "));
  enter(t, "Nouveau");
  // The form asks in another order than the file stores. The answers 25, 4, 3 are characters,
  // lines and labels across, written as 3, 25, 4; the next three, 2, 1, 0, are written as 0, 2, 1.
  for (const char* n : {"25", "4", "3", "2", "1", "0", "7", "0"}) enter(t, n);
  // Four characters are typed, a backslash and three digits, and the file keeps them in that form,
  // not as the byte they denote.
  enter(t, "\\012");
  enter(t, "");
  ASSERT_TRUE(t.wait_for_text(utf8("Format \x85 ins\x82rer dans le fichier des formats (O/N) : ")));
  enter(t, "O");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  EXPECT_EQ(d.read("formats.txt"), std::string("Nouveau") + std::string(23, ' ') +
                                       ";   3;  25;   4;   0;   2;   1;   7;   0;\\012;;\r\n");
  // The new format is the job's: its presentation window is 4 lines of 25.
  EXPECT_EQ(t.text_at(10, 2, 18), "Pas de formats ...") << "kept until the next choice";
  t.send(alt('p'));
  // Four lines of 25 fill rows 7 to 10 and columns 3 to 27.
  ASSERT_TRUE(frame_at(t, 6, 2, 11, 28));
  t.press("F10");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  EXPECT_EQ(t.text_at(10, 2, 18), std::string(18, ' ')) << "cleared at the next choice";
}

TEST(TavuFormats, ASemicolonIsRefusedInTheNameAndThePageStrings) {
  TavuDir d;
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text(" Nouveau format "));
  enter(t, "A;B");
  for (const char* n : {"25", "4", "3", "2", "1", "0", "7", "0"}) enter(t, n);
  enter(t, "\\027;E");
  enter(t, ";x;");
  ASSERT_TRUE(t.wait_for_text(utf8("Format \x85 ins\x82rer dans le fichier des formats (O/N) : ")));
  // One bell for each refused semicolon: one in the name, one in the first page string, two in the
  // second. The other characters are kept, so "A;B" is stored as "AB".
  EXPECT_EQ(t.bells(), 4);
  enter(t, "O");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  EXPECT_EQ(d.read("formats.txt"), std::string("AB") + std::string(28, ' ') +
                                       ";   3;  25;   4;   0;   2;   1;   7;   0;\\027E;x;\r\n");
}

TEST(TavuFormats, TheFormatsFileIsTheOneBesideTheProgram) {
  TavuDir d(fixture("formats.txt"));
  // Each folder would show something different: this one would list "Du dossier courant", the
  // link's folder has no formats file and would give "Pas de formats ...", and only the real
  // program's folder lists "Une colonne".
  TavuDir elsewhere(format_line("Du dossier courant", 1, 10, 1));
  // Started from another folder, through a link from a third one.
  TavuDir links;
  // The folder comes with its own copy of the program, and creating a link fails when the name is
  // taken.
  std::filesystem::remove(links.dir / "tavu");
  std::filesystem::create_symlink(d.program(), links.dir / "tavu");
  testsupport::Launch l = elsewhere.launch();
  TerminalSession t(links.program(), l);
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  EXPECT_EQ(t.text_at(6, 4, 11), "Une colonne");
  EXPECT_EQ(t.text_at(10, 2, 18), std::string(18, ' ')) << "the file was found";
}

TEST(TavuFormats, MalformedLinesAreReportedAndStillListed) {
  TavuDir d(fixture("formats.txt") + "\r\nSans point-virgule\r\n");
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  // The two formats of the fixture are on rows 6 and 7. The empty line still takes row 8, which
  // puts the line without a semicolon on row 9.
  ASSERT_TRUE(t.wait_for_text_at(9, 4, "Sans point-virgule"));
  EXPECT_NE(t.output().find("tavu: Erreur dans le fichier format 480"), std::string::npos);
  EXPECT_NE(t.output().find("tavu: Erreur dans le fichier format 520"), std::string::npos);
  bool in_sight = false;
  for (int r = 1; r <= 25; ++r) in_sight |= t.row(r).find("tavu: Erreur") != std::string::npos;
  EXPECT_TRUE(in_sight) << "the reports are in sight while choosing";
  t.press("Down", 2);
  t.press("Enter");
  // The menu is whole again once the step is over.
  ASSERT_TRUE(t.wait_for_row(12, menu_row_12));
  EXPECT_EQ(t.row(11), "\u2551                    \u2551");
  // The reports were printed straight over the screen, so the rows below the menu must be blank
  // again too.
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(t.row(r), "") << r;
}

TEST(TavuFiles, TheWindowAtItsPlaceWithItsLimits) {
  TavuDir d;
  d.write("donnees.txt", "a;b\r\n");
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  t.send(alt('i'));
  ASSERT_TRUE(frame_at(t, 5, 2, 9, 78));
  // The frame is drawn before the texts inside it, so the label is awaited before the row is read.
  ASSERT_TRUE(
      t.wait_for_text(utf8("D\x82"
                           "limiteur :")));
  EXPECT_NE(t.row(5).find(" Fichiers "), std::string::npos);
  EXPECT_EQ(t.text_at(6, 3, 60), utf8("Fichier d'entr\x82"
                                      "e  :                            D\x82"
                                      "limiteur : "));
  // The field takes 19 characters from column 23, so the twentieth rings the bell and its cell
  // stays blank. The bell count runs on through the session, hence 2 at the next refusal.
  t.send(std::string(20, 'x'));
  ASSERT_TRUE(t.wait_for_bells(1)) << "a 20th character";
  EXPECT_EQ(t.text_at(6, 23, 20), std::string(19, 'x') + " ");
  t.press("DEL", 19);
  enter(t, "donnees.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter"));
  t.send(";;");
  ASSERT_TRUE(t.wait_for_bells(2)) << "a second delimiter character";
  t.press("Enter");
  enter(t, "sortie.txt");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  // A data file that is missing: said on the window's last row, the output still asked.
  t.send(alt('i'));
  ASSERT_TRUE(frame_at(t, 5, 2, 9, 78));
  enter(t, "absent.txt");
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Pas de fichier..."));
  // A file that cannot be opened skips the delimiter question, so the cursor goes straight to the
  // second row.
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{7, 23}; }, "the output name"));
  enter(t, "sortie.txt");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 2, "Fichiers omis..")) << "the Files step fell";
}

class TavuPresentation : public testing::Test {
 protected:
  // The fixture owns the folder and each test its own session, a local that is destroyed first, so
  // the folder outlasts the program running in it.
  TavuPresentation()
      : d(format_line("Grand", 1, 60, 15) + format_line("Trop haut", 1, 10, 16) +
          format_line("Petit", 2, 8, 3)) {}
  // Chooses format k, then opens the presentation.
  testing::AssertionResult present(TerminalSession& t, int k) {
    auto ok = open_chooser(t);
    if (!ok) return ok;
    t.press("Down", k);
    t.press("Enter");
    // Alt+P must wait for the menu, or the chooser would receive it. Success means only that the
    // key was sent: the caller still has to wait for the window.
    ok = t.wait_for_row(5, "\u2551 Pr\u00e9sentation       \u2551");
    if (!ok) return ok;
    t.send(alt('p'));
    return testing::AssertionSuccess();
  }
  TavuDir d;
};

TEST_F(TavuPresentation, FifteenLinesOfSixtyAreShownInFull) {
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(present(t, 1));
  // Rows 7 to 21 are 15 lines and columns 3 to 62 are 60 characters, the tallest label shown; one
  // line more gives the message tested next.
  ASSERT_TRUE(frame_at(t, 6, 2, 22, 63));
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{7, 3}; }, "line 1 asked"));
}

TEST_F(TavuPresentation, SixteenLinesAreTooLarge) {
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(present(t, 2));
  ASSERT_TRUE(t.wait_for_text_at(8, 4,
                                 utf8("Etiquette trop grande pour \x88tre affich\x82"
                                      "e ...")));
  ASSERT_TRUE(frame_at(t, 6, 2, 10, 63));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 2, "Fichiers omis.."));
}

TEST_F(TavuPresentation, F10StoresTheLineAndLeavesThePresentationUndone) {
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  t.send(alt('i'));
  ASSERT_TRUE(frame_at(t, 5, 2, 9, 78));
  // An empty input name means the label text is typed by hand. No delimiter is asked, so the next
  // answer is the output name.
  t.press("Enter");
  enter(t, "out.txt");
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  ASSERT_TRUE(present(t, 3));
  // Columns 3 to 12 are the 8 characters plus one blank on each side, which is why the text is
  // read from column 4 further down.
  ASSERT_TRUE(frame_at(t, 6, 2, 10, 13)) << "screen labels: two columns more";
  EXPECT_NE(t.row(6).find("Texte"), std::string::npos);
  enter(t, "un");
  t.send(std::string(9, 'z'));
  ASSERT_TRUE(t.wait_for_bells(1)) << "8 characters at most";
  t.send(
      "\x1b"
      "0");  // Esc 0, for terminals that keep F10 for themselves
  ASSERT_TRUE(t.wait_for_row(6, execution_row));
  t.send(alt('e'));
  // With the files named, the execution gets past that check and reports the presentation instead.
  ASSERT_TRUE(t.wait_for_text_at(10, 2, "Presentation omise.."));
  // The lines typed are shown again.
  t.send(alt('p'));
  ASSERT_TRUE(frame_at(t, 6, 2, 10, 13));
  ASSERT_TRUE(t.wait_for_text_at(7, 4, "un"));
  // This line was never ended with Enter: F10 itself stored the 8 characters accepted.
  ASSERT_TRUE(t.wait_for_text_at(8, 4, std::string(8, 'z')));
}

TEST_F(TavuPresentation, F1OpensTheAttributeWindowAtTheTopLeft) {
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(present(t, 3));
  // No Files step was done here, so the window places field numbers and is exactly 8 columns wide
  // inside, without the margins.
  ASSERT_TRUE(frame_at(t, 6, 2, 10, 11));
  t.send("1");
  // The literal is split because "1" is a hexadecimal digit and would join the escape before it.
  t.send(
      "\x1b"
      "1");  // Esc 1 is F1
  ASSERT_TRUE(frame_at(t, 1, 1, 6, 77));
  EXPECT_NE(t.row(1).find(utf8(" Attributs en d\x82"
                               "cimal (Exemple : \\027) ")),
            std::string::npos);
  ASSERT_TRUE(t.wait_for_text_at(2, 2, utf8("Champ ou ligne num\x82ro ...... : ")));
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{2, 34}; }, "the number asked"));
  enter(t, "1");
  enter(t, "\\027E");
  enter(t, "");
  ASSERT_TRUE(t.wait_for_row(2, "\u2551 Aide               \u2551"));
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{8, 3}; }, "on with line 2"));
}

TEST(TavuSignals, AnEndingSignalInAWindowGivesTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP}) {
    TavuDir d(fixture("formats.txt"));
    TerminalSession t(d.program(), d.launch());
    ASSERT_TRUE(menu_ready(t));
    ASSERT_TRUE(open_chooser(t));
    t.press("Enter");
    ASSERT_TRUE(t.wait_for_text(" Nouveau format "));
    t.signal(sig);
    ASSERT_TRUE(t.wait_for_exit());
    // The process must die of the signal itself, so a parent sees the true cause; an ordinary exit
    // after the clean-up would fail here.
    EXPECT_TRUE(t.killed_by(sig));
    EXPECT_TRUE(t.termios_unchanged());
    // A hangup conventionally means the terminal is gone, so leaving the alternate screen is
    // checked for SIGTERM alone.
    if (sig == SIGTERM) {
      EXPECT_FALSE(t.altscreen());
    }
  }
}

}  // namespace
