// The kit on a real terminal: the demo program in a pseudo-terminal, read back through
// libvterm.

#include <csignal>

#include "tests/support/terminal_session.h"
#include "win/kit/kit.h"

namespace {

using testsupport::indexed;
using testsupport::Launch;
using testsupport::TerminalSession;

TEST(KitDemoTest, FramedWindowsInColourWithAccentsThenTheNormalScreenBack) {
  TerminalSession t(KIT_DEMO_PATH);
  ASSERT_TRUE(t.wait_for_text_at(11, 41, "Single lines"));
  EXPECT_TRUE(t.altscreen());
  // Double frame of the first window, one cell outside its text area at row 2, column 10.
  EXPECT_EQ(t.text_at(2, 10, 3), "╔══");
  EXPECT_EQ(t.cell_char(2, 41), U'╗');
  EXPECT_EQ(t.cell_char(5, 10), U'║');
  EXPECT_EQ(t.cell_char(8, 10), U'╚');
  EXPECT_EQ(t.cell_char(8, 41), U'╝');
  EXPECT_EQ(t.fg(2, 10), indexed(6));  // cyan on black
  EXPECT_EQ(t.bg(2, 10), indexed(0));
  // Its title, centred, black on light grey.
  EXPECT_EQ(t.text_at(2, 22, 8), "═ Café ═");
  EXPECT_EQ(t.fg(2, 25), indexed(0));
  EXPECT_EQ(t.bg(2, 25), indexed(7));
  // CP437 accents, yellow on blue; then bright red behind for the blink bit.
  EXPECT_EQ(t.text_at(3, 11, 5), "éèàêî");
  EXPECT_EQ(t.fg(3, 11), indexed(11));
  EXPECT_EQ(t.bg(3, 11), indexed(4));
  EXPECT_EQ(t.text_at(4, 11, 5), "Blink");
  EXPECT_EQ(t.fg(4, 11), indexed(11));
  EXPECT_EQ(t.bg(4, 11), indexed(9));
  // The second window: single lines, titles centred top and bottom.
  EXPECT_EQ(t.text_at(10, 40, 14), "┌─────── Haut ");
  EXPECT_EQ(t.text_at(14, 40, 14), "└─────── Bas ─");
  EXPECT_EQ(t.cell_char(12, 61), U'│');
  EXPECT_EQ(t.text_at(11, 41, 12), "Single lines");
  EXPECT_EQ(t.fg(11, 41), indexed(7));
  // The cursor waits in the first window, after the prompt.
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{5, 17}; }, "cursor at 5,17"));
  EXPECT_TRUE(t.cursor_visible());

  t.send("ok");
  ASSERT_TRUE(t.wait_for_text_at(5, 11, "Name: ok"));
  t.press("DEL");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{5, 18}; }, "erased"));
  t.send("k\r");
  ASSERT_TRUE(t.wait_for_text_at(18, 7, "Quitte"));
  EXPECT_EQ(t.cell_char(15, 5), U'┌');
  t.send(
      "\x1b"
      "a");  // Alt+A: the key marked A on a French keyboard, scan code 16
  ASSERT_TRUE(t.wait_for_text_at(7, 11, "row=0 scan=16 name=ok"));
  EXPECT_EQ(t.cell_char(15, 5), U' ');  // the menu is gone
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_FALSE(t.altscreen());
  EXPECT_EQ(t.row(1), "Before the kit");
  EXPECT_EQ(t.text_at(3, 11, 5), "     ");
  EXPECT_TRUE(t.cursor_visible());
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(KitDemoTest, AltQIsTheFrenchQKeyAndBeeps) {
  TerminalSession t(KIT_DEMO_PATH);
  ASSERT_TRUE(t.wait_for_text_at(5, 11, "Name: "));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text_at(18, 7, "Quitte"));
  t.send(
      "\x1b"
      "q");
  ASSERT_TRUE(t.wait_for_text_at(7, 11, "row=2 scan=30 name="));
  EXPECT_TRUE(t.wait_for_bells(1));
  t.press("F10");  // a key without character ends the line too
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
}

TEST(KitDemoTest, TerminalIsGivenBackWhenTheProgramIsKilled) {
  TerminalSession t(KIT_DEMO_PATH);
  ASSERT_TRUE(t.wait_for_text_at(5, 11, "Name: "));
  t.signal(SIGTERM);
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.killed_by(SIGTERM));
  EXPECT_FALSE(t.altscreen());
  EXPECT_EQ(t.row(1), "Before the kit");
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(KitDemoTest, FailureReportStaysOnTheUserScreen) {
  Launch fail;
  fail.args = {"fail"};
  TerminalSession t(KIT_DEMO_PATH, fail);
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(WN_BAD_PLACE));
  EXPECT_FALSE(t.altscreen());
  EXPECT_EQ(t.row(1), "Before the kit");
  EXPECT_EQ(t.row(2).rfind("kit_demo: b_wnerr = 3 in line ", 0), 0u) << t.screen_dump();
  EXPECT_NE(t.output().find("Single"), std::string::npos);  // the windows were drawn
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(KitDemoTest, ResizeRepaintsTheWholeScreen) {
  TerminalSession t(KIT_DEMO_PATH);
  ASSERT_TRUE(t.wait_for_text_at(11, 41, "Single lines"));
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{5, 17}; }, "cursor at 5,17"));
  std::size_t before = t.output().size();
  t.signal(SIGWINCH);
  // Drawn again whole: the screen is erased and every window sent anew.
  ASSERT_TRUE(t.wait_until(
      [&] {
        std::string after = t.output().substr(before);
        return after.find("\x1b[2J") != std::string::npos &&
               after.find("Single lines") != std::string::npos && t.cursor() == std::pair{5, 17};
      },
      "a full repaint"));
  EXPECT_EQ(t.text_at(3, 11, 5), "éèàêî");
  t.send("x");
  ASSERT_TRUE(t.wait_for_text_at(5, 11, "Name: x"));
}

// A program continued after a stop finds the user's screen in place of its own (the
// console gave the terminal back for the stop): it takes the alternate screen again and
// draws everything. The stop itself is the console's; here the continue alone is sent.
TEST(KitDemoTest, ContinueDrawsTheWholeScreenAgain) {
  TerminalSession t(KIT_DEMO_PATH);
  ASSERT_TRUE(t.wait_for_text_at(11, 41, "Single lines"));
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{5, 17}; }, "cursor at 5,17"));
  std::size_t before = t.output().size();
  t.signal(SIGCONT);
  ASSERT_TRUE(t.wait_until(
      [&] {
        std::string after = t.output().substr(before);
        return after.find("\x1b[?1049h\x1b[0m\x1b[H\x1b[2J") != std::string::npos &&
               after.find("Single lines") != std::string::npos && t.cursor() == std::pair{5, 17};
      },
      "a full repaint on the alternate screen"));
  EXPECT_TRUE(t.altscreen());
  EXPECT_EQ(t.text_at(2, 22, 8), "═ Café ═");
}

TEST(KitDemoTest, MonochromeTerminalIsMode7) {
  Launch vt100;
  vt100.term = "vt100";
  TerminalSession t(KIT_DEMO_PATH, vt100);
  ASSERT_TRUE(t.wait_for_text_at(11, 41, "Single lines"));
  EXPECT_EQ(t.text_at(2, 22, 8), "═ Café ═");
  EXPECT_TRUE(t.reverse(2, 25));  // the title's black on grey
  EXPECT_FALSE(t.reverse(3, 11));
  EXPECT_EQ(t.fg(3, 11), testsupport::standard_colour());
}

TEST(KitDemoTest, WithoutUtf8FramesAreDrawnInAscii) {
  Launch plain;
  plain.lang = "C";
  TerminalSession t(KIT_DEMO_PATH, plain);
  ASSERT_TRUE(t.wait_for_text_at(11, 41, "Single lines"));
  EXPECT_EQ(t.text_at(2, 10, 4), "+===");
  EXPECT_EQ(t.text_at(10, 40, 3), "+--");
  EXPECT_EQ(t.cell_char(11, 40), U'|');
}

TEST(KitDemoTest, SmallerTerminalIsNeitherMode3Nor7) {
  for (auto [rows, cols] : {std::pair{25, 79}, std::pair{24, 80}}) {
    Launch small;
    small.rows = rows;
    small.cols = cols;
    TerminalSession t(KIT_DEMO_PATH, small);
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(200));
    EXPECT_EQ(t.row(1), "mode=1 columns=40") << rows << "x" << cols;
    EXPECT_FALSE(t.altscreen());
    EXPECT_TRUE(t.termios_unchanged());
  }
}

}  // namespace
