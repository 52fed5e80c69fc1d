// The printing run at tavuunx's message place, row 8 column 3, in an interactive run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

// Walks Formats, fIchiers and Presentation for a screen job of one line, "Salut", with
// output out, and chooses Execution.
testing::AssertionResult screen_job_to_execution(TerminalSession& t, const std::string& out) {
  if (auto r = screen_labels_of_the_first_format(t, out); !r) return r;
  if (auto r = choose(t, PRESENTATION, PRESENTATION); !r) return r;
  if (auto r = fill(t, 5, 2, "Salut"); !r) return r;
  return choose(t, EXECUTION, EXECUTION);
}

class RunPlace : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("formats.txt", format_line("Une", 1, 6, 1, 0, 0, 0, 0, 0)); }
  Folder dir;
};

TEST_F(RunPlace, RefusedCountIsAskedAgainOnACleanField) {
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(screen_job_to_execution(t, "out.txt"));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Nombres : "));
  ASSERT_TRUE(fill(t, 8, 13, "0"));
  ASSERT_TRUE(cursor_at(t, 8, 13));
  EXPECT_EQ(t.text_at(8, 3, 15), "Nombres :      ");
  ASSERT_TRUE(fill(t, 8, 13, "-3"));
  ASSERT_TRUE(cursor_at(t, 8, 13));
  ASSERT_TRUE(fill(t, 8, 13, "3"));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "     3 etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_EQ(dir.read("out.txt"), "Salut \r\nSalut \r\nSalut \r\n\f");
}

TEST_F(RunPlace, OutputThatCannotBeOpenedIsReportedAndTheMenuStays) {
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(screen_job_to_execution(t, "no/such/out.txt"));
  ASSERT_TRUE(t.wait_for_text("Erreur sortie ...:: No such file or directory"));
  ASSERT_TRUE(quit(t, QUITTER));
}

TEST_F(RunPlace, SettingsFileThatCannotBeWrittenIsReportedAfterTheLabels) {
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-e", "no/such/job.ini"}));
  ASSERT_TRUE(screen_job_to_execution(t, "out.txt"));
  ASSERT_TRUE(fill(t, 8, 13, "1"));
  ASSERT_TRUE(t.wait_for_text("Erreur ecriture fichier BATCH: No such file or directory"));
  EXPECT_EQ(t.text_at(8, 3, 18), "     1 etiquettes.");
  // The message covers the menu's bottom line; the mark then comes to Quitter.
  EXPECT_TRUE(t.wait_until([&] { return mark_row(t) == QUITTER; }, "the mark on Quitter"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_EQ(dir.read("out.txt"), "Salut \r\n\f");
}

// An output that is one of the job's own files is refused before it is opened, and the
// file stays as it was: the data file under another spelling, the -e file still to come.
TEST_F(RunPlace, OutputThatIsAJobFileIsRefusedAndNothingIsEmptied) {
  dir.write("data.txt", "Marie;Lyon\n");
  const std::string formats = dir.read("formats.txt");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-e", "job.ini"}));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  t.press("Down");
  ASSERT_TRUE(t.wait_for_text_at(6, 3, ">"));
  t.press("Enter");
  int mark = FICHIERS;
  for (const char* out : {"./data.txt", "job.ini", "formats.txt"}) {
    SCOPED_TRACE(out);
    ASSERT_TRUE(choose(t, mark, FICHIERS));
    ASSERT_TRUE(fill(t, 6, 23, "data.txt"));
    ASSERT_TRUE(fill(t, 6, 63, ";"));
    ASSERT_TRUE(fill(t, 7, 23, out));
    ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
    ASSERT_TRUE(fill(t, 5, 2, "1"));
    ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
    ASSERT_TRUE(t.wait_for_text_at(8, 3, "Erreur sortie ...: fichier d'entree"));
    mark = QUITTER;
  }
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_EQ(dir.read("data.txt"), "Marie;Lyon\n");
  EXPECT_EQ(dir.read("formats.txt"), formats);
  EXPECT_FALSE(dir.has("job.ini"));
}

TEST_F(RunPlace, AFirstPositionPastThePageIsRefusedAtThePlaceWithoutAQuestion) {
  dir.write("formats.txt", format_line("Une", 1, 6, 1, 0, 0, 0, 4, 0));
  dir.write("out.txt", "earlier labels");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"--debut=5"}));
  ASSERT_TRUE(screen_job_to_execution(t, "out.txt"));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Option debut refusee : 5 (position de 1 a 4 sur la page)"));
  EXPECT_EQ(t.screen_dump().find("Nombres"), std::string::npos);
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_EQ(dir.read("out.txt"), "earlier labels");
}

}  // namespace
