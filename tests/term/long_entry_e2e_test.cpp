// A spreadsheet export's field names are longer than a label is wide: at tavuunx's
// Presentation step such an entry scrolls inside its line, the box around it as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

TEST(LongEntry, ANameLongerThanTheLabelScrollsInItsLine) {
  Folder dir;
  dir.write("formats.txt", format_line("Large", 1, 30, 2, 0, 0, 0, 1, 0));
  dir.write("export.csv", "Name;Address 1 - Postal Code;Address 1 - City\nAnne;75001;PARIS\n");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"--entete"}));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "export.csv"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "export.prn"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  const std::string entry = "Address 1 - Postal Code+Address 1 - City";  // 40 characters
  t.send(entry);
  // The line's 30 columns show the entry's last 30 characters, the cursor after them, on
  // the box's edge, which stays.
  ASSERT_TRUE(t.wait_for_text_at(5, 2, entry.substr(10) + "*"));
  ASSERT_TRUE(cursor_at(t, 5, 32));
  t.press("DEL");
  ASSERT_TRUE(t.wait_for_text_at(5, 2, entry.substr(9, 30) + "*"));
  t.send("y");
  ASSERT_TRUE(t.wait_for_text_at(5, 2, entry.substr(10) + "*"));
  // Accepted, the line shows the entry's start.
  t.press("Enter");
  ASSERT_TRUE(cursor_at(t, 6, 2));
  EXPECT_EQ(t.text_at(5, 1, 32), "*" + entry.substr(0, 30) + "*");
  t.send("Name");
  t.press("Enter");
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("     1 etiquettes."));
  // Back at the Presentation step, the stored entry shows its start in its line.
  ASSERT_TRUE(choose(t, QUITTER, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(5, 1, "*" + entry.substr(0, 30) + "*"));
  t.press("F10");
  ASSERT_TRUE(quit(t, EXECUTION));
  EXPECT_EQ(dir.read("export.prn").rfind("75001 PARIS                   \r\nAnne", 0), 0u)
      << dir.read("export.prn");
}

// Without a spreadsheet export an entry is as long as the label is wide, as it always was:
// one more character rings the bell.
TEST(LongEntry, OtherDataKeepsEntriesToTheLabelsWidth) {
  Folder dir;
  dir.write("formats.txt", format_line("Petite", 1, 10, 1, 0, 0, 0, 1, 0));
  dir.write("adresses.txt", "Anne;Metz\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "adresses.prn"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  t.send("1+2+1+2+1+2");
  ASSERT_TRUE(t.wait_for_text_at(5, 1, "*1+2+1+2+1+*"));
  ASSERT_TRUE(cursor_at(t, 5, 12));
  t.press("F10");
  ASSERT_TRUE(quit(t, EXECUTION));
}

}  // namespace
