// The pseudo-terminal harness itself, checked with the shell so that the end-to-end
// tests can trust what it reports.
#include "tests/support/terminal_session.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using testsupport::indexed;
using testsupport::Launch;
using testsupport::TerminalSession;

// Runs short /bin/sh scripts in the pseudo-terminal and compares what the session reports with
// what each script is known to do. In the helper, the words after the script become $0 and $1; the
// space in "first arg" shows that arguments arrive unsplit. The caller's size, folder or limit is
// kept and only the arguments are replaced. Scripts that must stay alive while they are examined
// wait in "read line", which Enter releases.
Launch shell(const std::string& script, Launch l = {}) {
  l.args = {"-c", script, "sh", "first arg"};
  return l;
}

TEST(TerminalSession, ReadsTextPositionsAndColours) {
  // The backslashes are doubled so that the shell's printf decodes them: \342\226\221 are the
  // UTF-8 bytes of U+2591, placed at row 3, column 5.
  TerminalSession t("/bin/sh",
                    shell("printf '\\033[31mred\\033[0m plain\\n\\033[3;5H\\342\\226\\221x'; "
                          "read line"));
  ASSERT_TRUE(t.wait_for_text_at(3, 5, "\u2591x"));
  EXPECT_EQ(t.row(1), "red plain");
  EXPECT_EQ(t.text_at(1, 1, 3), "red");
  EXPECT_EQ(t.fg(1, 1), indexed(1));
  // Column 5 is the "p" of "plain", written after the colour reset.
  EXPECT_EQ(t.fg(1, 5), testsupport::standard_colour());
  EXPECT_EQ(t.cell_char(3, 5), U'\u2591');
  // Nothing was written on row 2: an untouched cell reads as a space.
  EXPECT_EQ(t.cell_char(2, 1), U' ');
  // Two characters, one column each, from column 5 leave the cursor at column 7.
  EXPECT_EQ(t.cursor(), std::make_pair(3, 7));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
}

TEST(TerminalSession, GivesArgumentsDirectoryAndEnvironment) {
  Launch l;
  l.cwd = "/tmp";
  l.rows = 10;
  l.cols = 40;
  l.env = {{"EXTRA", "yes"}};
  TerminalSession t("/bin/sh",
                    shell("echo \"[$(pwd)] [$1] [$TERM] [$LANG] [$EXTRA] [$(stty size)]\"", l));
  ASSERT_TRUE(t.wait_for_exit());
  // The line wraps at 40 columns: "[C.U" fills columns 37 to 40 and the rest goes to row 2. The
  // test sets neither TERM nor LANG, so these are the session's defaults.
  EXPECT_EQ(t.row(1), "[/tmp] [first arg] [xterm-256color] [C.U");
  EXPECT_EQ(t.row(2), "TF-8] [yes] [10 40]");
}

TEST(TerminalSession, ReportsExitStatusAndSignals) {
  TerminalSession ended("/bin/sh", shell("exit 3"));
  ASSERT_TRUE(ended.wait_for_exit());
  EXPECT_TRUE(ended.exited_with(3));
  EXPECT_FALSE(ended.exited_with(0));
  EXPECT_FALSE(ended.killed_by(SIGTERM));

  TerminalSession killed("/bin/sh", shell("echo ready; read line"));
  // Waiting for "ready" makes sure the script is running before it is killed.
  ASSERT_TRUE(killed.wait_for_text("ready"));
  EXPECT_TRUE(killed.running());
  killed.signal(SIGKILL);
  ASSERT_TRUE(killed.wait_for_exit());
  EXPECT_TRUE(killed.killed_by(SIGKILL));
}

TEST(TerminalSession, NoticesChangedTerminalSettings) {
  // Echo goes off and on again: only the settings found at the end count.
  TerminalSession kept("/bin/sh", shell("stty -echo; stty echo"));
  ASSERT_TRUE(kept.wait_for_exit());
  EXPECT_TRUE(kept.termios_unchanged());

  TerminalSession changed("/bin/sh", shell("stty -icanon -echo"));
  ASSERT_TRUE(changed.wait_for_exit());
  auto r = changed.termios_unchanged();
  EXPECT_FALSE(r);
  // ICANON and ECHO are both bits of c_lflag, so the message must name that field.
  EXPECT_NE(std::string(r.message()).find("c_lflag"), std::string::npos) << r.message();
}

TEST(TerminalSession, FollowsTheAlternateScreenAndCountsBells) {
  TerminalSession t("/bin/sh", shell("printf '\\033[?1049halt\\a\\a'; read line; "
                                     "printf '\\033[?1049l'; read line"));
  ASSERT_TRUE(t.wait_for_text("alt"));
  // The bells come after the text in the stream, so seeing "alt" does not prove that they have
  // arrived.
  ASSERT_TRUE(t.wait_for_bells(2));
  EXPECT_TRUE(t.altscreen());
  t.press("Enter");
  ASSERT_TRUE(t.wait_until([&] { return !t.altscreen(); }, "the normal screen"));
  EXPECT_EQ(t.row(1), "") << "the normal screen never held the text";
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_exit());
}

TEST(TerminalSession, FailedWaitShowsTheScreen) {
  Launch l;
  // The second wait is meant to fail, so a short limit keeps the test quick.
  l.limit = std::chrono::milliseconds(300);
  TerminalSession t("/bin/sh", shell("echo something else; read line", l));
  ASSERT_TRUE(t.wait_for_text("something"));
  auto r = t.wait_for_text("never there");
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find(" 1|something else"), std::string::npos) << r.message();

  // Here the script ends by itself, and the failed wait must report that exit.
  TerminalSession gone("/bin/sh", shell("echo bye"));
  auto g = gone.wait_for_text("never there");
  EXPECT_FALSE(g);
  EXPECT_NE(std::string(g.message()).find("exited with status 0"), std::string::npos)
      << g.message();
}

TEST(TerminalSession, KnowsTheKeys) {
  EXPECT_EQ(TerminalSession::key_bytes("Up"), "\x1b[A");
  EXPECT_EQ(TerminalSession::key_bytes("F10"), "\x1b[21~");
  EXPECT_EQ(TerminalSession::key_bytes("DEL"), "\x7f");
  // An unknown key name gives an empty string.
  EXPECT_EQ(TerminalSession::key_bytes("nonsense"), "");
}

}  // namespace
