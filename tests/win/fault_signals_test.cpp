// SIGTERM, SIGHUP and SIGINT reaching tavu in each of its windows: the program dies by
// that very signal and gives the terminal back as found (settings; and, while the
// terminal is still there, the user's own screen and a visible cursor). SIGTSTP then
// SIGCONT give the terminal back, then take it again and repaint a working window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/win/tavu_dir.h"

namespace {

using tavutest::alt;
using tavutest::enter;
using tavutest::fixture;
using tavutest::format_and_files;
using tavutest::kChooser;
using tavutest::kExecutionRow;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

struct Window {
  const char* name;
  std::function<testing::AssertionResult(TerminalSession&)> reach;
};

const Window kWindows[] = {
    {"main menu", [](TerminalSession&) { return testing::AssertionSuccess(); }},
    {"help window",
     [](TerminalSession& t) {
       t.send(alt('a'));
       return t.wait_for_text(" Tavu.          Aide interactive ");
     }},
    {"formats chooser",
     [](TerminalSession& t) {
       t.press("Enter");
       return t.wait_for_text(kChooser);
     }},
    {"new-format window",
     [](TerminalSession& t) {
       t.send(alt('f'));
       if (auto c = t.wait_for_text(kChooser); !c) return c;
       t.press("Enter");
       return t.wait_for_text(" Nouveau format ");
     }},
    {"files window",
     [](TerminalSession& t) {
       t.send(alt('i'));
       return t.wait_for_text(" Fichiers ");
     }},
    {"presentation window",
     [](TerminalSession& t) {
       if (auto j = format_and_files(t, "adresses.txt"); !j) return j;
       t.send(alt('p'));
       return t.wait_for_text("Placez les champs");
     }},
    {"attribute window",
     [](TerminalSession& t) {
       if (auto j = format_and_files(t, "adresses.txt"); !j) return j;
       t.send(alt('p'));
       if (auto p = t.wait_for_text("Placez les champs"); !p) return p;
       t.press("F1");
       return t.wait_for_text(
           utf8(" Attributs en d\x82"
                "cimal (Exemple : \\027) "));
     }},
    {"count question",
     [](TerminalSession& t) {
       if (auto j = format_and_files(t, ""); !j) return j;
       t.send(alt('p'));
       if (auto p = t.wait_for_text("Texte a imprimer"); !p) return p;
       enter(t, "Bonjour");
       enter(t, "");
       if (auto m = t.wait_for_row(6, kExecutionRow); !m) return m;
       t.send(alt('e'));
       return t.wait_for_text_at(10, 3, "Nombres :");
     }},
};

TEST(TavuFaultSignals, EndingSignalInEveryWindowLeavesTheTerminalAsFound) {
  for (const Window& w : kWindows) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(w.name) + ", " + strsignal(sig));
      TavuDir d(fixture("formats.txt"));
      d.write("adresses.txt", fixture("adresses.txt"));
      TerminalSession t(d.program(), d.launch());
      ASSERT_TRUE(menu_ready(t, 1));
      ASSERT_TRUE(w.reach(t));
      ASSERT_FALSE(t.termios_unchanged()) << "raw mode was expected while a window waits";
      t.signal(sig);
      ASSERT_TRUE(t.wait_for_exit());
      EXPECT_TRUE(t.killed_by(sig));
      EXPECT_TRUE(t.termios_unchanged());
      // After a hang-up nothing more is written to the terminal: it is gone.
      if (sig != SIGHUP) {
        EXPECT_FALSE(t.altscreen()) << "the user's own screen is back";
        EXPECT_TRUE(t.cursor_visible());
      }
    }
  }
}

// A shell with job control runs the program in a process group of its own, as a user's
// shell does: only then does SIGTSTP really stop it. When it stops, the shell waits for a
// line, then brings it back to the foreground (SIGCONT).
testsupport::Launch under_job_control(const TavuDir& d) {
  testsupport::Launch l = d.launch({"-c", "set -m; \"$0\"; read -r line; fg", d.program()});
  return l;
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

TEST(TavuFaultSignals, StopAndContinueRepaintAWorkingWindow) {
  TavuDir d(fixture("formats.txt"));
  d.write("adresses.txt", fixture("adresses.txt"));
  TerminalSession t("/bin/bash", under_job_control(d));
  ASSERT_TRUE(menu_ready(t, 1));
  t.send(alt('i'));
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  ASSERT_FALSE(t.termios_unchanged());
  const pid_t tavu = pid_of(std::filesystem::canonical(d.program()).string());
  ASSERT_GT(tavu, 0);
  ::kill(tavu, SIGTSTP);
  ASSERT_TRUE(t.wait_until(
      [&] {
        return static_cast<bool>(t.termios_unchanged()) && !t.altscreen() && t.cursor_visible();
      },
      "the terminal and the user's screen given back on SIGTSTP"));
  t.press("Enter");  // the shell's read: it continues the program in the foreground
  ASSERT_TRUE(t.wait_until([&] { return !t.termios_unchanged() && t.altscreen(); },
                           "raw mode and the program's screen taken back on SIGCONT"));
  ASSERT_TRUE(t.wait_for_text(" Fichiers ")) << "the window repainted";
  ASSERT_TRUE(t.wait_for_text_at(1, 6, "Tavu.")) << "the menu beneath it repainted too";
  // The window still reads its fields.
  enter(t, "adresses.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter asked"));
  enter(t, ";");
  enter(t, "sortie.prn");
  ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
  t.send(alt('q'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
  EXPECT_FALSE(t.altscreen());
}

}  // namespace
