// The main menu of tavuunx, driven through a pseudo-terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/terminal_session.h"

namespace {

using testsupport::Launch;
using testsupport::TerminalSession;

// Runs tavuunx in a pseudo-terminal, sends it keys or signals, and checks the rows, the bells, the
// raw output, the terminal settings and how the process ends. The program runs at its own pace, so
// a test first waits for the menu and then for a text, a bell or the exit that proves its keys
// were handled; a check made earlier could read the old screen. keys_read() serves where no change
// on the screen can be waited for.
const char* const kMenu[] = {
    "!+++++++++++++++++++++\"", "*  Aide               *", "*  Formats            *",
    "*  fIchiers           *",  "*  Presentation       *", "*  Execution          *",
    "*  Quitter            *",  "*                     *", "#+++++++++++++++++++++$",
};

// Waits for the menu with the mark at start on Formats.
::testing::AssertionResult menu_shown(TerminalSession& t) {
  auto shown = t.wait_for_text_at(3, 3, ">");
  if (!shown) return shown;
  return t.wait_for_row(9, kMenu[8]);
}

// Every key before this one has been read: the printable key rings the bell.
::testing::AssertionResult keys_read(TerminalSession& t) {
  // Counted before sending, so bells rung earlier in the test do not satisfy the wait. Keys are
  // handled in order, so this bell comes after the effect of those before it.
  const int bells = t.bells();
  t.send("x");
  return t.wait_for_bells(bells + 1);
}

// The row the mark stands on, 0 when none or more than one.
int mark_row(const TerminalSession& t) {
  int found = 0;
  // A second mark turns found into -1, where it stays: marks on rows 3 and 5 give 3, then -1, and
  // the result is 0, which no test expects.
  for (int r = 2; r <= 7; ++r)
    if (t.cell_char(r, 3) == U'>') found = found ? -1 : r;
  return found > 0 ? found : 0;
}

TEST(MainMenu, DrawsTheNineLinesWithTheMarkOnFormats) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  t.send("x");  // a key read proves the menu is complete and waiting
  ASSERT_TRUE(t.wait_for_bells(1));
  // Screen rows and columns count from 1, indexes from 0: row 3 is kMenu[2], and its index 2 is
  // column 3.
  std::string expected_row3 = kMenu[2];
  expected_row3[2] = '>';
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(t.row(r), r == 3 ? expected_row3 : kMenu[r - 1]) << r;
  for (int r = 10; r <= 25; ++r) EXPECT_EQ(t.row(r), "") << r;
  EXPECT_EQ(mark_row(t), 3);
}

TEST(MainMenu, MarkStopsAtBothEnds) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  t.press("Up", 3);
  ASSERT_TRUE(keys_read(t));
  EXPECT_EQ(mark_row(t), 2) << t.screen_dump();
  // From row 2 five presses reach row 7 and four are left over; a mark that wrapped round would
  // end on row 5.
  t.press("Down", 9);
  ASSERT_TRUE(keys_read(t));
  EXPECT_EQ(mark_row(t), 7) << t.screen_dump();
  t.press("Up");
  ASSERT_TRUE(t.wait_for_text_at(6, 3, ">"));
  EXPECT_EQ(mark_row(t), 6);
}

TEST(MainMenu, PrintableKeysRingTheBellAndChangeNothing) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  const std::size_t before = t.output().size();
  t.send("aE H\xc3\xa9");  // E and H are the codes of the leave key and Up as characters
  ASSERT_TRUE(t.wait_for_bells(5));
  EXPECT_EQ(mark_row(t), 3);
  EXPECT_EQ(t.row(3), "* >Formats            *");
  EXPECT_EQ(t.row(10), "");
  // Five bells for six bytes: the two bytes of the accented letter count as one key.
  EXPECT_EQ(t.output().substr(before), "\a\a\a\a\a") << "only bells, no echo";
}

TEST(MainMenu, EscapeDoesNothing) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  t.press("Esc");
  // Down's own bytes begin with the Escape code, so the mark moving one row shows that the two
  // keys were told apart.
  t.press("Down");
  ASSERT_TRUE(t.wait_for_text_at(4, 3, ">"));
  ASSERT_TRUE(keys_read(t));
  EXPECT_EQ(mark_row(t), 4);
  EXPECT_TRUE(t.running());
  EXPECT_EQ(t.row(10), "");
}

TEST(MainMenu, CtrlCIsAKeyThatDoesNothing) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  // With a terminal's usual settings this key would raise SIGINT and end the program.
  t.press("CtrlC");
  ASSERT_TRUE(keys_read(t));
  EXPECT_TRUE(t.running());
  EXPECT_EQ(mark_row(t), 3);
}

TEST(MainMenu, ExecutionWithNothingPreparedNamesTheThreeSteps) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  t.press("Down", 3);
  ASSERT_TRUE(t.wait_for_text_at(6, 3, ">"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Menu fichier omis"));
  ASSERT_TRUE(t.wait_for_text_at(9, 1, "Menu formats omis"));
  ASSERT_TRUE(t.wait_for_text_at(10, 1, "Menu presen. omis"));
  ASSERT_TRUE(t.wait_for_text_at(7, 3, ">"));
  EXPECT_EQ(t.row(8), "* Menu fichier omis   *");
  // The 17 characters of the message cover the start of the 23-column bottom line, whose last six
  // stay visible.
  EXPECT_EQ(t.row(9), "Menu formats omis+++++$");
  EXPECT_EQ(t.row(10), "Menu presen. omis");
  EXPECT_EQ(mark_row(t), 7);
  // The mark stands on Quitter: Enter quits.
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
}

TEST(MainMenu, OptionWithoutValueKeepsTheInteractivePath) {
  Launch l;
  // -l stands last, without its settings file, so no batch run starts and the menu appears.
  l.args = {"-f", "x", "-l"};
  TerminalSession t(TAVUUNX_PATH, l);
  ASSERT_TRUE(menu_shown(t));
  t.press("F10");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
}

TEST(MainMenu, EnterOnQuitterQuits) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  t.press("Down", 4);
  ASSERT_TRUE(t.wait_for_text_at(7, 3, ">"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
  EXPECT_EQ(t.row(1), "") << "the screen is cleared on quitting";
}

TEST(MainMenu, LeaveKeyQuitsFromAnyRow) {
  struct Way {
    const char* name;
    const char* bytes;
  };
  const Way ways[] = {{"F10", "\x1b[21~"},
                      {"Esc 0",
                       "\x1b"
                       "0"},
                      {"Ctrl+F10", "\x1b[21;5~"}};
  for (int row = 2; row <= 7; ++row) {
    for (const Way& way : ways) {
      TerminalSession t(TAVUUNX_PATH);
      ASSERT_TRUE(menu_shown(t));
      if (row < 3) t.press("Up");
      if (row > 3) t.press("Down", row - 3);
      ASSERT_TRUE(t.wait_for_text_at(row, 3, ">"));
      t.send(way.bytes);
      ASSERT_TRUE(t.wait_for_exit()) << way.name << " on row " << row;
      EXPECT_TRUE(t.exited_with(0)) << way.name;
      EXPECT_TRUE(t.termios_unchanged());
    }
  }
}

TEST(MainMenu, TerminalSettingsComeBackAfterAnEndingSignal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    TerminalSession t(TAVUUNX_PATH);
    ASSERT_TRUE(menu_shown(t));
    ASSERT_TRUE(keys_read(t));  // raw mode is on: it is waiting for a key
    EXPECT_FALSE(t.termios_unchanged()) << "raw mode was expected while waiting";
    t.signal(sig);
    ASSERT_TRUE(t.wait_for_exit());
    // The process must die of the signal itself, not exit with a code, so that its parent sees the
    // real cause.
    EXPECT_TRUE(t.killed_by(sig));
    EXPECT_TRUE(t.termios_unchanged()) << strsignal(sig);
  }
}

TEST(MainMenu, AfterHangUpNothingMoreIsWritten) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  ASSERT_TRUE(keys_read(t));
  const std::size_t before = t.output().size();
  t.signal(SIGHUP);
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.killed_by(SIGHUP));
  // Equal sizes mean that not even the screen clearing of a normal quit is sent.
  EXPECT_EQ(t.output().size(), before);
}

TEST(MainMenu, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
  TerminalSession t(TAVUUNX_PATH);
  ASSERT_TRUE(menu_shown(t));
  ASSERT_TRUE(keys_read(t));
  t.signal(SIGTSTP);
  // Settings first, then the stop: a stopped process can no longer restore them.
  ASSERT_TRUE(t.wait_until([&] { return static_cast<bool>(t.termios_unchanged()); },
                           "the terminal settings given back on SIGTSTP"));
  ASSERT_TRUE(t.wait_for_stop());
  t.signal(SIGCONT);
  // Before raw mode is back, the terminal driver could hold a key until the end of a line, so Down
  // is sent only after this.
  ASSERT_TRUE(
      t.wait_until([&] { return !t.termios_unchanged(); }, "raw mode taken back on SIGCONT"));
  t.press("Down");
  ASSERT_TRUE(t.wait_for_text_at(4, 3, ">"));
  t.send(
      "\x1b"
      "0");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
}

}  // namespace
