// tavu's main menu, driven through a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/win/tavu_dir.h"

namespace {

using tavutest::lit_row;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::Launch;
using testsupport::TerminalSession;

// Entry r is expected on screen row r + 1. lit_row() counts from the first item, so its n stands
// for entry n + 1: 0 is Aide, 1 Format, 4 Execution, 5 the empty row, 6 Quitte on screen row 8.
const char* const menu_rows[] = {
    "\u2554\u2550\u2550\u2550\u2550Tavu. V2.08\u2550\u2550\u2550\u2550\u2550\u2557",
    "\u2551 Aide               \u2551",
    "\u2551 Format             \u2551",
    "\u2551 fIchiers           \u2551",
    "\u2551 Pr\u00e9sentation       \u2551",
    "\u2551 Ex\u00e9cution          \u2551",
    "\u2551                    \u2551",
    "\u2551 Quitte             \u2551",
    "\u2551                    \u2551",
    "\u2551                    \u2551",
    "\u2551                    \u2551",
    "\u255a\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
    "\u2550\u2550\u2550\u2550\u2550\u2550\u255d",
};

// Alt + a letter as a terminal sends it: Escape, then the letter, at once.
std::string alt(char letter) {
  return std::string("\x1b") + letter;
}

TEST(TavuStart, ATerminalSmallerThan80By25IsRefusedBeforeAnythingIsDrawn) {
  for (auto [rows, cols] : {std::pair{25, 79}, std::pair{24, 80}}) {
    TavuDir d;
    Launch l = d.launch();
    l.rows = rows;
    l.cols = cols;
    TerminalSession t(d.program(), l);
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(200));
    EXPECT_EQ(t.row(1), "tavu: Ce programme tourne uniquement en 80 colonnes");
    EXPECT_EQ(t.row(2), "      (modes 2, 3, et 7)");
    EXPECT_EQ(t.output().find('\x1b'), std::string::npos) << "nothing drawn";
    EXPECT_TRUE(t.termios_unchanged());
  }
}

TEST(TavuStart, WithoutATerminalTheTwoLinesGoToStandardError) {
  TavuDir d;
  const std::string command =
      "cd '" + d.dir.string() + "' && ./tavu </dev/null >sortie 2>erreurs; echo $? >statut";
  // This 0 belongs to the shell's last command, the echo; tavu's own 200 is read from statut.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(d.read("statut"), "200\n");
  EXPECT_EQ(d.read("erreurs"),
            "tavu: Ce programme tourne uniquement en 80 colonnes\n      (modes 2, 3, et 7)\n");
  EXPECT_EQ(d.read("sortie"), "");
}

TEST(TavuStart, ATerminalWithoutColoursIsTheMonochromeMode) {
  TavuDir d;
  Launch l = d.launch();
  l.env = {{"NO_COLOR", "1"}};
  TerminalSession t(d.program(), l);
  // The rows are awaited by their text, since menu_ready() looks for a background of colour 7,
  // which a screen without colours need not have.
  ASSERT_TRUE(t.wait_for_row(12, menu_rows[11]));
  ASSERT_TRUE(t.wait_for_row(8, menu_rows[7]));
  t.send(alt('q'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(TavuMenu, DrawnInItsDoubleFrameWithTheHighlightOnFormat) {
  TavuDir d;
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  for (int r = 0; r < 12; ++r) EXPECT_EQ(t.row(r + 1), menu_rows[r]) << r + 1;
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(t.row(r), "") << r;
  EXPECT_TRUE(t.altscreen());
  // Rows and columns count from 1: (1, 1) is the frame's corner, and (2, 3) is the first letter of
  // Aide, which is not lit while the highlight is on Format.
  EXPECT_EQ(t.fg(1, 1), testsupport::indexed(6)) << "the frame in cyan";
  EXPECT_EQ(t.bg(2, 3), testsupport::indexed(4)) << "items on blue";
}

TEST(TavuMenu, MovesWrapAndSkipTheEmptyRow) {
  TavuDir d;
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  struct Step {
    const char* key;
    int lit;
  };
  // Each step starts where the one before ended, from Format at 1. Down from 4 lands on 6 because
  // row 5 is empty, Down from 6 wraps to 0 and Up from 0 wraps back to 6; Tab and ShiftTab wrap
  // the same way.
  for (Step s : {Step{"Down", 2},
                 {"Down", 3},
                 {"Down", 4},
                 {"Down", 6},
                 {"Down", 0},
                 {"Up", 6},
                 {"Up", 4},
                 {"Home", 0},
                 {"End", 6},
                 {"Tab", 0},
                 {"ShiftTab", 6}}) {
    t.press(s.key);
    ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == s.lit; }, s.key)) << s.key << s.lit;
  }
}

TEST(TavuMenu, EscapeDoesNothingAndAHotKeyOnlyMovesTheHighlight) {
  TavuDir d;
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  // Up must lead from 1 to 0: had Escape moved the highlight or closed the menu, the wait below
  // would fail.
  t.press("Esc");
  t.press("Up");
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 0; }, "Aide lit"));
  t.send("f");
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 1; }, "Format lit"));
  t.send("E");
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 4; }, "Execution lit"));
  t.send("q");
  ASSERT_TRUE(t.wait_for_bells(1)) << "the hot keys of Quitte beep";
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 6; }, "Quitte lit"));
  EXPECT_TRUE(t.running());
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(t.row(r), "") << "no window opened: " << r;
}

TEST(TavuMenu, AltAOpensTheHelpAtOnceAndTheMenuComesBackAsItWas) {
  TavuDir d;
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  t.send(alt('a'));
  ASSERT_TRUE(t.wait_for_text(" Tavu.          Aide interactive "));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text_at(3, 2, "-2- A PARTIR D'UN FICHIER (enreg. fixes )"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text_at(
      23, 2, "     cha\u00eene \u00e0 envoyer apr\u00e8s la page  (ex:\\032)   ;"));
  // The corner is one character but three bytes in UTF-8, hence substr(0, 3).
  EXPECT_EQ(t.row(25).substr(0, 3), "\u2514") << "the last page ends on the window's last rows";
  // The text is 25 characters, so 53 spaces and the two borders fill the 80 columns.
  EXPECT_EQ(t.row(3), "\u2502-3- A PARTIR DE L'ECRAN :" + std::string(53, ' ') + "\u2502");
  t.press("Enter");
  // An empty last row shows that the help window is gone. Opening the help with Alt-A has moved
  // the highlight, so the menu returns with 0 lit and not 1.
  ASSERT_TRUE(t.wait_for_row(25, ""));
  ASSERT_TRUE(menu_ready(t, 0));
  for (int r = 0; r < 12; ++r) EXPECT_EQ(t.row(r + 1), menu_rows[r]) << r + 1;
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(t.row(r), "") << r;
}

TEST(TavuMenu, AltQAndAltXQuitWithABeepAndGiveTheTerminalBack) {
  // Each key ends the program, so each gets a folder and a session of its own; the capital Q shows
  // that its case does not matter.
  for (char key : {'q', 'x', 'Q'}) {
    TavuDir d;
    TerminalSession t(d.program(), d.launch());
    ASSERT_TRUE(menu_ready(t, 1));
    t.send(alt(key));
    ASSERT_TRUE(t.wait_for_exit()) << key;
    EXPECT_TRUE(t.exited_with(0));
    EXPECT_GE(t.bells(), 1) << key;
    EXPECT_FALSE(t.altscreen()) << "the normal screen is back";
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_TRUE(t.termios_unchanged());
  }
}

TEST(TavuMenu, ExecutionNamesTheFirstMissingStep) {
  TavuDir d(
      std::string("Un format                     ;   1;  10;   2;   0;   0;   0;   1;   0;;;\r\n"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  // Presentation before any format: no window, nothing said.
  t.send("p");
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 3; }, "Presentation lit"));
  t.press("Enter");
  // Keys are handled in order, so once Execution is lit the Enter before it has been dealt with,
  // and the empty rows are not read too early.
  t.send("e");
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 4; }, "Execution lit"));
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(t.row(r), "") << r;
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text_at(10, 2, "Fichiers omis.."));
  // Files, screen labels: the message goes when the next item is chosen.
  t.send(alt('i'));
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  EXPECT_EQ(t.text_at(10, 2, 15), std::string(15, ' '));
  // An empty input name brings no delimiter question, so two Enters answer the whole window, as in
  // format_and_files().
  t.press("Enter");
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_row(6, menu_rows[5])) << "the files window is gone";
  // The files now count as given, even with empty names, so the next missing step is named:
  // formats, then the presentation.
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 2, "Formats omis..."));
  t.send(alt('f'));
  // The literal is split because a hex escape takes every hex digit after it: \x82d would be read
  // as one number.
  ASSERT_TRUE(
      t.wait_for_text(utf8("Formats pr\x82"
                           "d\x82"
                           "finis")));
  t.press("Down");
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_row(5, menu_rows[4]));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 2, "Presentation omise.."));
  EXPECT_EQ(lit_row(t), 4);
  t.send(alt('x'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
}

}  // namespace

namespace {

TEST(TavuQuit, TheUsersScreenComesBackAsItWas) {
  TavuDir d;
  // What the user had on the screen before: a line of a shell's output.
  testsupport::Launch l = d.launch({"-c", "printf 'avant tavu\\n'; exec ./tavu"});
  // exec puts tavu in the shell's place, so the exit status and the terminal checked at the end
  // are those tavu leaves.
  TerminalSession t("/bin/sh", l);
  ASSERT_TRUE(menu_ready(t, 1));
  EXPECT_TRUE(t.altscreen());
  // Four Downs go from 1 to 2, 3, 4 and 6, over the empty row 5.
  t.press("Down", 4);
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 6; }, "Quitte lit"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_FALSE(t.altscreen());
  EXPECT_EQ(t.row(1), "avant tavu");
  EXPECT_EQ(t.row(2), "");
  // printf's newline had left the cursor at the start of row 2, and it has to be back there.
  EXPECT_EQ(t.cursor(), (std::pair{2, 1}));
  EXPECT_TRUE(t.cursor_visible());
  EXPECT_TRUE(t.termios_unchanged());
}

}  // namespace
