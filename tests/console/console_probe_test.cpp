// The console layer seen from a real terminal. The test program runs itself in a
// pseudo-terminal as a small probe program (chosen by the CONSOLE_PROBE variable, before
// GoogleTest starts), so the raw mode, the signals, the key reads and the screen output
// are checked exactly as the programs use them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console_screen.h"
#include "console/console_terminal.h"
#include "console/keyboard.h"
#include "tests/support/terminal_session.h"

namespace {

// Prints every key read, one per line, until the key q.
[[noreturn]] void probe_keys() {
  console::enter_raw();
  std::printf("ready\n");
  for (;;) {
    console::ProgramKey k = console::read_key();
    if (!k.extended && k.code == 'q') std::exit(0);
    std::printf("%s %d\n", k.extended ? "ext" : "key", k.code);
  }
}

[[noreturn]] void probe_print() {
  // What the engine prints with stdio, in code page 437: e acute is byte 130.
  std::printf("Erreur allocation m\x82moire\n");
  std::fprintf(stderr, "\x85 l'erreur\n");
  std::exit(0);
}

[[noreturn]] void probe_exit_bytes() {
  console::write_bytes("\x1b[?1049h\x1b[?25l");  // what the window kit does at start
  console::set_exit_bytes("\x1b[?25h\x1b[?1049l");
  console::set_repaint_hook([] { std::printf("repainted\n"); });
  console::enter_raw();
  std::printf("ready\n");
  for (;;) {
    console::ProgramKey k = console::read_key();
    if (!k.extended && k.code == 'q') std::exit(0);
  }
}

const bool probing = [] {
  const char* probe = std::getenv("CONSOLE_PROBE");
  if (!probe) return false;
  console::start_screen();
  if (std::strcmp(probe, "keys") == 0) probe_keys();
  if (std::strcmp(probe, "print") == 0) probe_print();
  if (std::strcmp(probe, "exit_bytes") == 0) probe_exit_bytes();
  std::exit(2);
}();

using testsupport::Launch;
using testsupport::TerminalSession;

std::string self() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

Launch probe(const char* name, std::string lang = "C.UTF-8") {
  Launch l;
  l.env = {{"CONSOLE_PROBE", name}};
  l.lang = std::move(lang);
  return l;
}

struct Typed {
  const char* bytes;
  const char* shown;
};

TEST(ConsoleKeys, TerminalKeysReachTheProgramAsPcCodes) {
  TerminalSession t(self(), probe("keys"));
  ASSERT_TRUE(t.wait_for_text("ready"));
  const Typed typed[] = {
      {"\x1b[A", "ext 72"},
      {"\x1bOB", "ext 80"},
      {"\x1b[1;5D", "ext 75"},
      {"\x1b[7~", "ext 71"},
      {"\x1b[[A", "ext 59"},
      {"\x1b[21~", "ext 68"},
      {"\x1b"
       "0",
       "ext 68"},
      {"\x1b"
       "1",
       "ext 59"},
      {"\x1b[99~\x7f", "key 127"},
      {"\b", "key 8"},
      {"\x03", "key 3"},
      {"\r", "key 13"},
      {"\xc3\xa9", "key 130"},
      {"\x1bh", "ext 35"},
      {"\x1b[Z", "ext 15"},
  };
  int row = 2;
  for (const Typed& k : typed) {
    t.send(k.bytes);
    ASSERT_TRUE(t.wait_for_row(row, k.shown)) << "sent ESC" << (k.bytes + 1);
    ++row;
    if (row > 24) break;
  }
  // Alt with a key that is no letter: Escape, then the character.
  t.send("\x1b,");
  ASSERT_TRUE(t.wait_for_row(row, "key 27"));
  ASSERT_TRUE(t.wait_for_row(row + 1, "key 44"));
  t.send("q");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(ConsoleKeys, LoneEscapeIsTheKey27) {
  TerminalSession t(self(), probe("keys"));
  ASSERT_TRUE(t.wait_for_text("ready"));
  t.press("Esc");
  ASSERT_TRUE(t.wait_for_row(2, "key 27"));
  t.send("0");  // after the silence, a plain 0
  ASSERT_TRUE(t.wait_for_row(3, "key 48"));
}

TEST(ConsoleKeys, EscapeThenAKeyTypedByHand) {
  TerminalSession t(self(), probe("keys"));
  ASSERT_TRUE(t.wait_for_text("ready"));
  using std::chrono::milliseconds;
  t.send_paced({"\x1b", "0"}, milliseconds(150));
  ASSERT_TRUE(t.wait_for_row(2, "ext 68"));
  t.send_paced({"\x1b", "1"}, milliseconds(300));
  ASSERT_TRUE(t.wait_for_row(3, "ext 59"));
  t.send_paced({"\x1b", "[A"}, milliseconds(40));  // a sequence split by a slow link
  ASSERT_TRUE(t.wait_for_row(4, "ext 72"));
  t.send("\x1b\x1b");
  ASSERT_TRUE(t.wait_for_row(5, "key 27"));
  t.send("x");
  ASSERT_TRUE(t.wait_for_row(6, "key 120"));
}

TEST(ConsoleKeys, KeysOfALatin1Terminal) {
  TerminalSession t(self(), probe("keys", "fr_FR.ISO-8859-1"));
  ASSERT_TRUE(t.wait_for_text("ready"));
  t.send(
      "\xe9\xa4"
      "a");  // e acute, the currency sign that code page 437 lacks, a
  ASSERT_TRUE(t.wait_for_row(3, "key 97"));
  EXPECT_EQ(t.row(2), "key 130");
  EXPECT_EQ(t.bells(), 1);
}

TEST(ConsoleKeys, CharacterCp437LacksRingsTheBell) {
  TerminalSession t(self(), probe("keys"));
  ASSERT_TRUE(t.wait_for_text("ready"));
  t.send(
      "\xe2\x82\xac"
      "a");  // the euro sign, then a
  ASSERT_TRUE(t.wait_for_row(2, "key 97"));
  EXPECT_EQ(t.bells(), 1);
  EXPECT_EQ(t.row(3), "");
}

TEST(ConsoleScreen, StdioOutputIsTranslatedOnAUtf8Terminal) {
  TerminalSession t(self(), probe("print"));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_EQ(t.row(1), "Erreur allocation m\u00e9moire");
  EXPECT_EQ(t.row(2), "\u00e0 l'erreur");
  EXPECT_NE(t.output().find("m\xc3\xa9moire\r\n"), std::string::npos);
}

// Outside UTF-8 the text goes out in the locale's own set: e acute and a grave of code
// page 437 (bytes 130 and 133) would be C1 controls to an 8-bit terminal.
TEST(ConsoleScreen, OtherLocalesGetTheirOwnSet) {
  {
    TerminalSession t(self(), probe("print", "C"));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_EQ(t.row(1), "Erreur allocation memoire");
    EXPECT_EQ(t.row(2), "a l'erreur");
  }
  // Not installed here, but a locale's name says its set, and iconv needs no locale.
  TerminalSession t(self(), probe("print", "fr_FR.ISO-8859-1"));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_NE(t.output().find("m\xe9moire\r\n"), std::string::npos);
  EXPECT_NE(t.output().find("\xe0 l'erreur"), std::string::npos);
  EXPECT_EQ(t.output().find_first_of("\x82\x85"), std::string::npos);
}

TEST(ConsoleSignals, ExitBytesAreWrittenOnEveryWayOut) {
  for (int sig : {0, SIGTERM, SIGINT, SIGQUIT}) {
    TerminalSession t(self(), probe("exit_bytes"));
    ASSERT_TRUE(t.wait_for_text("ready"));
    EXPECT_TRUE(t.altscreen());
    EXPECT_FALSE(t.cursor_visible());
    if (sig)
      t.signal(sig);
    else
      t.send("q");
    ASSERT_TRUE(t.wait_for_exit());
    if (sig)
      EXPECT_TRUE(t.killed_by(sig));
    else
      EXPECT_TRUE(t.exited_with(0));
    EXPECT_FALSE(t.altscreen()) << "signal " << sig;
    EXPECT_TRUE(t.cursor_visible()) << "signal " << sig;
    EXPECT_TRUE(t.termios_unchanged()) << "signal " << sig;
  }
}

TEST(ConsoleSignals, NothingIsWrittenAfterAHangUp) {
  TerminalSession t(self(), probe("exit_bytes"));
  ASSERT_TRUE(t.wait_for_text("ready"));
  t.signal(SIGHUP);
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.killed_by(SIGHUP));
  EXPECT_TRUE(t.altscreen()) << "the exit bytes went to a dead terminal";
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(ConsoleSignals, ResizeAndContinueCallTheRepaintHook) {
  TerminalSession t(self(), probe("exit_bytes"));
  ASSERT_TRUE(t.wait_for_text("ready"));
  t.signal(SIGWINCH);
  ASSERT_TRUE(t.wait_for_text("repainted"));
  t.signal(SIGTSTP);
  // The exit bytes go out first, then the settings are put back, then the stop.
  ASSERT_TRUE(t.wait_until([&] { return !t.altscreen() && t.termios_unchanged(); },
                           "the normal screen and the settings given back on a stop"));
  ASSERT_TRUE(t.wait_for_stop());
  t.signal(SIGCONT);
  ASSERT_TRUE(t.wait_until([&] { return !t.termios_unchanged(); }, "raw mode again"));
  ASSERT_TRUE(t.wait_until(
      [&] {
        const std::string& o = t.output();
        auto first = o.find("repainted");
        return first != std::string::npos && o.find("repainted", first + 1) != std::string::npos;
      },
      "a second repaint"));
  t.send("q");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
}

}  // namespace
