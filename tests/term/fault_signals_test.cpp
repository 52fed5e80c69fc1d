// SIGTERM, SIGHUP and SIGINT reaching tavuunx in each of its screens: the program dies
// by that very signal (so the shell sees how it ended) and leaves the terminal as it
// found it. SIGTSTP then SIGCONT in a screen give the terminal back, then take it again
// with the screen still working.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

/// One screen of the program, and the way to it from the start.
struct Screen {
  const char* name;
  bool with_formats;  ///< formats.txt exists in the folder
  std::function<testing::AssertionResult(TerminalSession&)> reach;
};

testing::AssertionResult files_step(TerminalSession& t, const std::string& input) {
  if (auto c = choose(t, FICHIERS, FICHIERS); !c) return c;
  if (auto f = fill(t, 6, 23, input); !f) return f;
  if (!input.empty())
    if (auto d = fill(t, 6, 63, ";"); !d) return d;
  return fill(t, 7, 23, "out.txt");
}

const Screen kScreens[] = {
    {"main menu", true, [](TerminalSession& t) { return menu_at(t, FORMATS); }},
    {"help page", true,
     [](TerminalSession& t) {
       if (auto c = choose(t, FORMATS, AIDE); !c) return c;
       return t.wait_for_text("Le programme d'etiquettes");
     }},
    {"formats chooser", true,
     [](TerminalSession& t) {
       if (auto c = choose(t, FORMATS, FORMATS); !c) return c;
       return t.wait_for_text_at(5, 3, ">");
     }},
    {"no formats message", false,
     [](TerminalSession& t) {
       if (auto c = choose(t, FORMATS, FORMATS); !c) return c;
       return t.wait_for_text_at(8, 2, "Pas de formats dans formats.txt ...");
     }},
    {"new-format form", false,
     [](TerminalSession& t) {
       if (auto c = choose(t, FORMATS, FORMATS); !c) return c;
       if (auto m = t.wait_for_text_at(8, 2, "Pas de formats"); !m) return m;
       t.press("Enter");
       return cursor_at(t, 7, 40);
     }},
    {"files screen", true,
     [](TerminalSession& t) {
       if (auto c = choose(t, FORMATS, FICHIERS); !c) return c;
       return cursor_at(t, 6, 23);
     }},
    {"presentation screen", true,
     [](TerminalSession& t) {
       if (auto f = pick_first_format(t); !f) return f;
       if (auto s = files_step(t, "adresses.txt"); !s) return s;
       if (auto c = choose(t, PRESENTATION, PRESENTATION); !c) return c;
       return t.wait_for_text("Placez les champs");
     }},
    {"attribute dialog", true,
     [](TerminalSession& t) {
       if (auto f = pick_first_format(t); !f) return f;
       if (auto s = files_step(t, "adresses.txt"); !s) return s;
       if (auto c = choose(t, PRESENTATION, PRESENTATION); !c) return c;
       if (auto p = t.wait_for_text("Placez les champs"); !p) return p;
       if (auto r = cursor_at(t, 5, 2); !r) return r;
       t.press("F1");
       return t.wait_for_text("F1 Attribut");
     }},
    {"count question", true,
     [](TerminalSession& t) {
       if (auto f = pick_first_format(t); !f) return f;
       if (auto s = files_step(t, ""); !s) return s;
       if (auto c = choose(t, PRESENTATION, PRESENTATION); !c) return c;
       if (auto p = fill(t, 5, 2, "Bonjour"); !p) return p;
       if (auto q = fill(t, 6, 2, ""); !q) return q;
       if (auto e = choose(t, EXECUTION, EXECUTION); !e) return e;
       return t.wait_for_text_at(8, 3, "Nombres : ");
     }},
};

/// A folder with a data file, and formats.txt when asked for.
void prepare(const Folder& dir, bool with_formats) {
  dir.write("adresses.txt", "Marie;12 rue des Lilas;75011;PARIS;\r\n");
  if (with_formats) dir.write("formats.txt", format_line("Deux lignes", 1, 30, 2, 0, 0, 0, 0, 0));
}

TEST(TavuunxSignals, EndingSignalInEveryScreenLeavesTheTerminalAsFound) {
  for (const Screen& screen : kScreens) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(screen.name) + ", " + strsignal(sig));
      Folder dir;
      prepare(dir, screen.with_formats);
      TerminalSession t(TAVUUNX_PATH, in(dir));
      ASSERT_TRUE(screen.reach(t));
      ASSERT_FALSE(t.termios_unchanged()) << "raw mode was expected while a screen waits";
      t.signal(sig);
      ASSERT_TRUE(t.wait_for_exit());
      EXPECT_TRUE(t.killed_by(sig));
      EXPECT_TRUE(t.termios_unchanged());
      EXPECT_FALSE(t.altscreen());
      EXPECT_TRUE(t.cursor_visible());
    }
  }
}

// The process running program (a copy in a folder of the test's own), 0 when none.
pid_t pid_of(const std::string& program) {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path() / "exe", ec).string() == program)
      return static_cast<pid_t>(std::stol(name));
  }
  return 0;
}

// A shell with job control runs a copy of the program in a process group of its own, as
// a user's shell does: only then does SIGTSTP really stop it. When it stops, the shell
// waits for a line, then brings it back to the foreground (SIGCONT).
TEST(TavuunxSignals, StopAndContinueInAFormGiveBackAWorkingScreen) {
  Folder dir;
  prepare(dir, true);
  const std::string copy = std::filesystem::canonical(dir.path()).string() + "/tavuunx";
  std::filesystem::copy_file(TAVUUNX_PATH, copy);
  TerminalSession t("/bin/bash", in(dir, {"-c", "set -m; \"$0\"; read -r line; fg", copy}));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(cursor_at(t, 6, 23));
  ASSERT_FALSE(t.termios_unchanged());
  const pid_t program = pid_of(copy);
  ASSERT_GT(program, 0);
  ::kill(program, SIGTSTP);
  ASSERT_TRUE(t.wait_until([&] { return static_cast<bool>(t.termios_unchanged()); },
                           "the terminal settings given back on SIGTSTP"));
  t.press("Enter");  // the shell's read: it continues the program in the foreground
  ASSERT_TRUE(
      t.wait_until([&] { return !t.termios_unchanged(); }, "raw mode taken back on SIGCONT"));
  // The form still takes keys (this program keeps no screen to repaint: the shell's
  // lines stay where they were written): the name typed now is taken, the next fields
  // follow at their places, and the menu comes back for the next step.
  t.send("adresses.txt");
  t.press("Enter");
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  ASSERT_TRUE(quit(t, PRESENTATION));
  EXPECT_TRUE(t.termios_unchanged());
}

}  // namespace
