// How tavu starts on a terminal that cannot place the cursor, and what --help and
// --version say.
#include <gtest/gtest.h>

#include <string>

#include "engine/job/long_options.h"
#include "tests/support/shell_run.h"
#include "tests/win/tavu_dir.h"

namespace {

using tavutest::TavuDir;
using testsupport::Ran;
using testsupport::shell_run;
using testsupport::TerminalSession;

TEST(TavuStart, ATerminalThatCannotPlaceTheCursorIsRefusedWithStatus200) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    TavuDir d;
    testsupport::Launch l = d.launch();
    l.term = term;
    TerminalSession t(d.program(), l);
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(200));
    EXPECT_EQ(t.output(), std::string("tavu: le terminal (TERM=") + term +
                              ") ne sait pas placer le curseur\r\n");
    EXPECT_TRUE(t.termios_unchanged());
  }
}

TEST(TavuStart, HelpAndVersionComeBeforeTheOldArgumentsAndNeedNoTerminal) {
  TavuDir d;
  Ran help = shell_run("\"" + d.program() + "\" --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with(
      "Usage : tavu [OPTION...] [-e TRAVAIL.INI] [FORMAT.DEF [d=DEPLACEMENT]]\n"));
  for (const LongOption& o : long_options())
    EXPECT_NE(help.out.find(std::string("  --") + o.name), std::string::npos) << o.name;
  for (const char* example :
       {"\n  tavu   ", "\n  tavu format.def d=120 ", "\n  tavu --ouvrir=", "\n  tavu -e "})
    EXPECT_NE(help.out.find(example), std::string::npos) << example;

  Ran version = shell_run("\"" + d.program() + "\" --version format.def d=3");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavu 2.08 (tavu " TAVU_VERSION ")\n");

  // After the layout file a word is the displacement, whatever it looks like: without a
  // terminal this is the old refusal of the screen.
  Ran old = shell_run("\"" + d.program() + "\" format.def --help");
  EXPECT_EQ(old.status, 200);
  EXPECT_EQ(old.out, "");

  Ran refused = shell_run("\"" + d.program() + "\" --help=x");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "tavu: option refusee : --help=x (voir tavu --help)\n");
}

// Where the options stand, before the layout file, a word of two dashes must be one: an
// unknown one is said with the one meant, if any is near, and no window opens.
TEST(TavuStart, AnUnknownLongOptionIsRefusedBeforeAnyWindow) {
  const std::pair<const char*, const char*> cases[] = {
      {"--delimiter=;", "tavu: option inconnue : --delimiter=; (voulez-vous dire --delimiteur ?)"},
      {"--", "tavu: option inconnue : -- (voir tavu --help)"},
  };
  for (const auto& [word, said] : cases) {
    SCOPED_TRACE(word);
    TavuDir d;
    TerminalSession t(d.program(), d.launch({"--csv", word, "format.def"}));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(1));
    EXPECT_EQ(t.output(), std::string(said) + "\r\n") << "one line and no window";
    EXPECT_TRUE(t.termios_unchanged());
  }
}

}  // namespace
