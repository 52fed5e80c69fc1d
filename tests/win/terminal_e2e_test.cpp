// tavu at a real terminal: keys typed by hand, names with accents, a terminal without
// UTF-8, labels printed to the terminal itself, and signals.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "tests/win/tavu_dir.h"

namespace {

using std::chrono::milliseconds;
using tavutest::alt;
using tavutest::enter;
using tavutest::fixture;
using tavutest::format_and_files;
using tavutest::kChooser;
using tavutest::kExecutionRow;
using tavutest::lit_row;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

testing::AssertionResult quits(TerminalSession& t) {
  t.send(alt('q'));
  if (auto ended = t.wait_for_exit(); !ended) return ended;
  return t.exited_with(0);
}

bool shows(const TerminalSession& t, const std::string& text) {
  return t.screen_dump().find(text) != std::string::npos;
}

TEST(TavuTerminal, AltLettersAndEscapeThenZeroTypedByHand) {
  TavuDir d(fixture("formats.txt"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  t.send_paced({"\x1b", "f"}, milliseconds(300));  // Alt+F
  ASSERT_TRUE(t.wait_for_text(kChooser));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text(" Nouveau format "));
  t.send_paced({"\x1b", "0"}, milliseconds(150));  // F10 abandons the form
  ASSERT_TRUE(t.wait_until([&] { return !shows(t, " Nouveau format "); }, "the form left"));
  t.send_paced({"\x1b", "q"}, milliseconds(150));  // Alt+Q
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(TavuTerminal, NamesWithAccentsAreTheFilesTheUserNamed) {
  TavuDir d(fixture("formats.txt"));
  d.write(
      "donn\xc3\xa9"
      "es.txt",
      "Marie;Place Verte 3;\r\n");
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  ASSERT_TRUE(format_and_files(t,
                               "donn\xc3\xa9"
                               "es.txt",
                               "\xc3\xa9tiq.prn"));
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
  enter(t, "1");
  enter(t, "2");
  ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text(utf8("     1 \x82tiquettes.")));
  ASSERT_TRUE(quits(t));
  ASSERT_TRUE(d.read("\xc3\xa9tiq.prn"));
  EXPECT_NE(d.read("\xc3\xa9tiq.prn")->find("Place Verte 3"), std::string::npos);
  EXPECT_FALSE(d.read("\x82tiq.prn"));
}

// In the "C" locale the terminal takes ASCII: the accented letters of the menu and of a
// format name come plain, a code page byte that would be a C1 control (0x9B is CSI, the
// start of "clear the screen" here) comes as "?", and no byte above 127 is sent.
TEST(TavuTerminal, WithoutUtf8TheScreenIsSentInTheLocalesSet) {
  TavuDir d(
      "Cr\x82\x85                          ;   1;  30;   2;   2;   0;   1;  10;   0;;;\r\n"
      "X\x9b"
      "2J                          ;   1;  30;   2;   2;   0;   1;  10;   0;;;\r\n");
  testsupport::Launch l = d.launch();
  l.lang = "C";
  TerminalSession t(d.program(), l);
  ASSERT_TRUE(t.wait_for_text("| Execution          |"));
  EXPECT_TRUE(t.wait_for_text("| Presentation       |"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text("Formats predefinis"));
  ASSERT_TRUE(t.wait_for_text("X?2J"));
  EXPECT_TRUE(t.wait_for_text("Crea"));
  EXPECT_EQ(t.row(1), "+====Tavu. V2.08=====+") << "the menu was not cleared";
  for (char c : t.output()) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << t.screen_dump();
}

// Labels printed to /dev/tty land over the windows; the screen is drawn again after.
TEST(TavuTerminal, PrintingToTheTerminalDrawsTheScreenAgain) {
  TavuDir d(fixture("formats.txt"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  ASSERT_TRUE(format_and_files(t, "", "/dev/tty"));
  t.send(alt('p'));
  ASSERT_TRUE(t.wait_for_text("Texte a imprimer"));
  enter(t, "Bonjour");
  enter(t, "Madame");
  ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, "Nombres :"));
  enter(t, "2");
  ASSERT_TRUE(t.wait_until(
      [&] {
        return t.text_at(10, 3, 18) == utf8("     2 \x82tiquettes.") && !shows(t, "Bonjour") &&
               t.row(6) == kExecutionRow;
      },
      "the labels printed to the terminal drawn over again"));
  EXPECT_NE(t.output().find("Bonjour"), std::string::npos) << "they were printed";
  EXPECT_EQ(lit_row(t), 4) << "Execution";
  ASSERT_TRUE(quits(t));
}

TEST(TavuTerminal, EveryEndingSignalGivesTheTerminalBack) {
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGRTMIN + 1}) {
    SCOPED_TRACE(strsignal(sig));
    TavuDir d(fixture("formats.txt"));
    TerminalSession t(d.program(), d.launch());
    ASSERT_TRUE(menu_ready(t, 1));
    t.signal(sig);
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.killed_by(sig));
    EXPECT_TRUE(t.termios_unchanged());
    EXPECT_FALSE(t.altscreen());
    EXPECT_TRUE(t.cursor_visible());
  }
}

TEST(TavuTerminal, WriteSignalsAreIgnored) {
  TavuDir d(fixture("formats.txt"));
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t, 1));
  t.signal(SIGPIPE);
  t.signal(SIGXFSZ);
  t.press("Down");
  ASSERT_TRUE(t.wait_until([&] { return lit_row(t) == 2; }, "still running"));
  ASSERT_TRUE(quits(t));
}

}  // namespace
