// The fIchiers step of tavuunx, in a real terminal.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

// Judges the program by what stands at given screen cells and by where the cursor goes next, since
// that shows which question is being asked. A Folder is made and filled before the session that
// runs in it. choose moves between menu entries and fill answers one field, so calls must follow
// the program's own order. Whether the step counted is read back through Execution's first
// refusal.
const char* const kFiles[] = {
    "!++++++++++++++++++++++++++ Fichiers ++++++++++++++++++++++++++++\"",
    "* Fichier d'entree  : .......................    Delimiteur : .  *",
    "* Fichier de sortie : .......................                    *",
    "*                                                                *",
    "#++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++$",
};

// Runs Execution with nothing else done and tells whether fIchiers counts as done: the
// first message then names the formats, not the files.
testing::AssertionResult files_done(TerminalSession& t, int from) {
  if (auto c = choose(t, from, EXECUTION); !c) return c;
  // Both refusals, "Menu formats omis" and "Menu fichier omis", begin this way, so the wait ends
  // in either case and the full text decides below.
  if (auto m = t.wait_for_text_at(8, 3, "Menu "); !m) return m;
  if (auto q = t.wait_for_text_at(QUITTER, 3, ">"); !q) return q;
  // Needs a session in which no format was picked, as it is that omission the message reports.
  if (t.text_at(8, 3, 17) == "Menu formats omis") return testing::AssertionSuccess();
  return testing::AssertionFailure() << t.screen_dump();
}

TEST(FilesScreen, DrawsItsFrameUnderTheMenuAndWaitsOnTheInputName) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(cursor_at(t, 6, 23));
  // Row 5 is kFiles[0] and row 9 kFiles[4]. The names' first dots are in column 23 and the
  // delimiter's dot in column 63, the cells used below.
  for (int r = 5; r <= 9; ++r) EXPECT_EQ(t.row(r), kFiles[r - 5]) << r;
}

TEST(FilesScreen, AnEmptyInputNameMakesAScreenJobWithNoDelimiterQuestion) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(cursor_at(t, 6, 23));
  t.press("Enter");
  // Row 7 answering right after the empty name shows the delimiter was skipped: that question
  // would hold the cursor on row 6.
  ASSERT_TRUE(fill(t, 7, 23, "sortie.txt"));
  ASSERT_TRUE(files_done(t, PRESENTATION));
  EXPECT_FALSE(dir.has("sortie.txt")) << "the output is opened by the printing run only";
}

TEST(FilesScreen, ADelimitedFileAsksTheDelimiterOnTheLastDot) {
  Folder dir;
  dir.write("adresses.txt", "Antoine;Rue;7500;TOURNAI;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(cursor_at(t, 6, 63));
  t.send(";,");  // one character only
  // The bell shows the comma has been handled; without this wait the cell check could pass before
  // it arrived.
  ASSERT_TRUE(t.wait_for_bells(1));
  EXPECT_EQ(t.text_at(6, 63, 2), "; ");
  t.press("Enter");
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  ASSERT_TRUE(files_done(t, PRESENTATION));
}

TEST(FilesScreen, AMissingFileSaysSoAndTheStepIsNotDone) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "absent.txt"));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Pas de fichier..."));
  ASSERT_TRUE(cursor_at(t, 7, 23));  // no delimiter question, straight to the output
  EXPECT_EQ(t.text_at(6, 63, 1), ".");
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  // The menu has gone on to Presentation although the step failed. No format was picked either,
  // yet the message names the files, so that omission is reported first.
  ASSERT_TRUE(choose(t, PRESENTATION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Menu fichier omis"));
}

TEST(FilesScreen, AMissingFileAfterAGoodOneUndoesTheStep) {
  Folder dir;
  dir.write("adresses.txt", "a;b;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  ASSERT_TRUE(choose(t, PRESENTATION, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "absent.txt"));
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  ASSERT_TRUE(choose(t, PRESENTATION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Menu fichier omis"));
}

// A spreadsheet's tab-separated export: a Tab typed first at the delimiter is the
// delimiter, shown as a control character is, printed with and saved by -e as "\009".
TEST(FilesScreen, ATabTypedFirstIsTheDelimiterOfTheRun) {
  Folder dir;
  dir.write("formats.txt", format_line("Une colonne", 1, 10, 2, 0, 0, 0, 0, 0));
  dir.write("export.txt", "Dupont\tJean\nRoy\tLea\n");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-e", "job.ini"}));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "export.txt"));
  ASSERT_TRUE(cursor_at(t, 6, 63));
  t.press("Tab");
  ASSERT_TRUE(cursor_at(t, 6, 64)) << "typed, not the end of the field";
  EXPECT_EQ(t.text_at(6, 63, 1), "?");
  t.press("Enter");
  ASSERT_TRUE(fill(t, 7, 23, "out.prn"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "2"));
  ASSERT_TRUE(fill(t, 6, 2, "1"));
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("     2 etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_EQ(dir.read("out.prn"), "Jean      \r\nDupont    \r\nLea       \r\nRoy       \r\n\f");
  // The saved code is decimal, 9 for a tab; the line ends around it make the whole setting match.
  EXPECT_NE(dir.read("job.ini").find("\r\ndelimiteur=\\009\r\n"), std::string::npos)
      << dir.read("job.ini");
}

TEST(FilesScreen, WithALayoutFileBothFilesMakeAFixedJobWithNoDelimiterQuestion) {
  Folder dir;
  dir.write("format.def", "10;17;8;20;\n");
  dir.write("fixe.dat", "Antoine   Rue du Chene,5  7500    TOURNAI             \n");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-f", "format.def"}));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "fixe.dat"));
  ASSERT_TRUE(cursor_at(t, 7, 23));
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  ASSERT_TRUE(files_done(t, PRESENTATION));
}

TEST(FilesScreen, WithAMissingOrEmptyLayoutFileTheDelimiterIsAsked) {
  // /dev/null opens but gives no bytes, so it serves as the empty layout file.
  for (const char* layout : {"absent.def", "/dev/null"}) {
    SCOPED_TRACE(layout);
    Folder dir;
    dir.write("adresses.txt", "a;b;\n");
    TerminalSession t(TAVUUNX_PATH, in(dir, {"-f", layout}));
    ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
    ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
    ASSERT_TRUE(cursor_at(t, 6, 63));
  }
}

TEST(FilesScreen, ANameStopsAtTwentyFiveCharacters) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(type_at(t, 6, 23, std::string(25, 'n')));
  t.send("z");
  ASSERT_TRUE(t.wait_for_bells(1));
  // The field holds 25 characters though 23 dots are drawn: they fill columns 23 to 47, and blanks
  // at 48 and 49 show the z was refused.
  EXPECT_EQ(t.text_at(6, 23, 27), std::string(25, 'n') + "  ");
}

TEST(FilesScreen, ALayoutTooWideEndsTheProgramWithItsMessage) {
  Folder dir;
  dir.write("format.def", "10;254;\n");
  dir.write("fixe.dat", "x\n");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-f", "format.def"}));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "fixe.dat"));
  // The layout is refused once the input name is entered, not at startup. The exit status is 0 all
  // the same, so the message is what tells this end from a normal one.
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
  EXPECT_NE(t.output().find("Augmenter MAX_RECLEN et recompiler"), std::string::npos);
}

}  // namespace
