// A job typed through tavu's windows and saved with -e keeps everything its run used, as
// tavuunx's do: tavuunx -l replays it, and either program's saved job opened in tavu with
// --ouvrir prints the same bytes at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/terminal_session.h"
#include "tests/win/tavu_dir.h"

namespace {

using tavutest::alt;
using tavutest::enter;
using tavutest::kExecutionRow;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

const std::string kPrinted = utf8("     2 \x82tiquettes.");

// Runs tavuunx with args in d's folder to its end.
testing::AssertionResult tavuunx(const TavuDir& d, std::vector<std::string> args) {
  testsupport::Launch l = d.launch(std::move(args));
  TerminalSession t(TAVUUNX_PATH, l);
  if (auto ended = t.wait_for_exit(); !ended) return ended;
  return t.exited_with(0);
}

// tavu --ouvrir=settings in d's folder: Execution at once, then Quitte.
testing::AssertionResult open_and_print(const TavuDir& d, const std::string& settings) {
  TerminalSession t(d.program(), d.launch({"--ouvrir=" + settings}));
  if (auto ready = menu_ready(t, 1); !ready) return ready;
  t.send(alt('e'));
  if (auto printed = t.wait_for_text_at(10, 3, kPrinted); !printed) return printed;
  t.send(alt('q'));
  if (auto ended = t.wait_for_exit(); !ended) return ended;
  return t.exited_with(0);
}

TEST(TavuSavedJob, AFixedJobWithAttributesSavedByTavuPrintsTheSameInBothPrograms) {
  TavuDir d("Une colonne                   ;   1;  12;   2;   0;   0;   0;   0;   0;;;\r\n");
  d.write("fixe.def", "6;5;1;\n");
  d.write("fixe.dat", "HEADERDUPONT75011\nMARTIN69002\n");
  {
    TerminalSession t(d.program(), d.launch({"-e", "job.ini", "fixe.def", "d=6"}));
    ASSERT_TRUE(menu_ready(t, 1));
    t.press("Enter");
    ASSERT_TRUE(t.wait_for_text(tavutest::kChooser));
    t.press("Down");
    t.press("Enter");
    ASSERT_TRUE(t.wait_for_row(5, "\u2551 Pr\u00e9sentation       \u2551"));
    t.send(alt('i'));
    ASSERT_TRUE(t.wait_for_text(" Fichiers "));
    enter(t, "fixe.dat");
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{7, 23}; }, "the output name"));
    enter(t, "labels.prn");
    ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
    t.send(alt('p'));
    ASSERT_TRUE(t.wait_for_text("Placez les c"));  // the title cut to the label's width
    t.send("1");
    t.press("F1");
    ASSERT_TRUE(
        t.wait_for_text(utf8(" Attributs en d\x82"
                             "cimal (Exemple : \\027) ")));
    enter(t, "1");
    enter(t, "\\027E");
    enter(t, "\\027F");
    ASSERT_TRUE(t.wait_until([&] { return t.screen_dump().find("Attributs") == std::string::npos; },
                             "the attribute window closed"));
    enter(t, "2");
    ASSERT_TRUE(t.wait_for_row(6, kExecutionRow));
    t.send(alt('e'));
    ASSERT_TRUE(t.wait_for_text_at(10, 3, kPrinted));
    t.send(alt('q'));
    ASSERT_TRUE(t.wait_for_exit());
  }
  const std::optional<std::string> typed = d.read("labels.prn");
  ASSERT_TRUE(typed);
  ASSERT_NE(typed->find("\x1b"
                        "EDUPONT\x1b"
                        "F"),
            std::string::npos)
      << *typed;
  const std::string saved = d.read("job.ini").value_or("");
  for (const char* line :
       {"\r\nfichier_format=fixe.def\r\n", "\r\ndeplacement=6\r\n", "\r\nactivation01=\\027E\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << saved;

  // tavuunx replays what tavu saved, and saves it again for tavu to open.
  std::filesystem::remove(d.at("labels.prn"));
  ASSERT_TRUE(tavuunx(d, {"-l", "job.ini", "-e", "tavuunx.ini"}));
  EXPECT_EQ(d.read("labels.prn"), typed);

  for (const char* settings : {"job.ini", "tavuunx.ini"}) {
    SCOPED_TRACE(settings);
    std::filesystem::remove(d.at("labels.prn"));
    ASSERT_TRUE(open_and_print(d, settings));
    EXPECT_EQ(d.read("labels.prn"), typed);
  }
}

}  // namespace
