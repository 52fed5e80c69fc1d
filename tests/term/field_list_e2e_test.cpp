// F2 at the Presentation step of tavuunx: the list of the data's fields, numbered, over
// the whole screen, then the line given back as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

// A spreadsheet export's 45 columns (more than either program keeps of other data): Nom,
// Prenom, then C03 to C45; and its first record.
std::string export_of_45_columns() {
  std::string header = "Nom;Prenom;", record = "Dupont;Jean;";
  for (int k = 3; k <= 45; ++k) {
    const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
    header += "C" + n + ";";
    record += "v" + n + ";";
  }
  return header + "\n" + record + "\n";
}

// The list's row (from 2) as it shows field k.
std::string list_row(int k, const std::string& name) {
  char text[32];
  std::snprintf(text, sizeof text, "*%3d  %s ", k, name.c_str());
  return text;
}

TEST(FieldList, F2ListsTheHeadersNamesAndGivesTheLineBackAsItWas) {
  Folder dir;
  dir.write("formats.txt", format_line("Large", 1, 30, 2, 0, 0, 0, 1, 0));
  dir.write("export.txt", export_of_45_columns());
  TerminalSession t(TAVUUNX_PATH, in(dir, {"--entete"}));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "export.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "export.prn"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  t.send("Prenom+");
  ASSERT_TRUE(cursor_at(t, 5, 9));
  const std::string before = t.screen_dump();

  t.press("F2");
  // The terminal's 25 rows: the frame's two, and 23 fields between.
  ASSERT_TRUE(t.wait_for_text_at(24, 1, list_row(23, "C23")));
  EXPECT_EQ(t.text_at(1, 1, 25), "!+ Champs de l'entete +++");
  EXPECT_EQ(t.text_at(2, 1, 10), list_row(1, "Nom"));
  EXPECT_EQ(t.text_at(3, 1, 13), list_row(2, "Prenom"));
  EXPECT_EQ(t.row(25).substr(0, 10), "#+ Haut Ba");
  // A spreadsheet export keeps all 45 fields: the list scrolls to the 45th and no further.
  t.press("PgDn");
  ASSERT_TRUE(t.wait_for_text_at(24, 1, list_row(45, "C45")));
  EXPECT_EQ(t.text_at(2, 1, 10), list_row(23, "C23"));
  t.press("Down");
  t.press("Up");
  ASSERT_TRUE(t.wait_for_text_at(2, 1, list_row(22, "C22")));
  t.press("PgUp");
  ASSERT_TRUE(t.wait_for_text_at(2, 1, list_row(1, "Nom")));
  // Stopped, the program gives the user's screen back; continued, it shows the list again.
  t.signal(SIGTSTP);
  ASSERT_TRUE(t.wait_for_stop());
  ASSERT_TRUE(t.wait_until([&] { return !t.altscreen(); }, "the user's screen back"));
  t.signal(SIGCONT);
  ASSERT_TRUE(t.wait_until([&] { return t.altscreen(); }, "the list taken again"));
  ASSERT_TRUE(t.wait_for_text_at(24, 1, list_row(23, "C23")));

  t.send("z");  // any key but those that scroll: the line as it was, the key not typed
  // The screen comes back before the cursor is put back at the end of the line typed.
  ASSERT_TRUE(t.wait_until(
      [&] {
        return !t.altscreen() && t.screen_dump() == before && t.cursor() == std::pair{5, 9};
      },
      "the screen and the cursor as they were before the list"));
  t.send("Nom");
  t.press("Enter");
  ASSERT_TRUE(cursor_at(t, 6, 2));
  t.press("Enter");
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("     1 etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_TRUE(t.termios_unchanged());
  EXPECT_EQ(dir.read("export.prn").rfind("Jean Dupont", 0), 0u) << dir.read("export.prn");
}

// Without a header the list shows the first record's values; DEL still erases what was
// typed before it opened.
TEST(FieldList, WithoutAHeaderTheFirstRecordsValues) {
  Folder dir;
  dir.write("formats.txt", format_line("Large", 1, 30, 1, 0, 0, 0, 1, 0));
  dir.write("adresses.txt", "Antoine Marchand;Rue\adu\rChene,5;7500;TOURNAI;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "adresses.prn"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  t.send("12");
  t.press("F2");
  ASSERT_TRUE(t.wait_for_text_at(1, 1, "!+ Champs du premier enregistrement +"));
  ASSERT_TRUE(t.wait_for_text_at(24, 1, "*  "));
  EXPECT_EQ(t.text_at(2, 1, 23), list_row(1, "Antoine Marchand"));
  EXPECT_EQ(t.text_at(3, 1, 21), list_row(2, "Rue?du?Chene,5")) << "control bytes as \"?\"";
  EXPECT_EQ(t.text_at(5, 1, 14), list_row(4, "TOURNAI"));
  EXPECT_EQ(t.text_at(6, 1, 10), "*         ") << "the closing delimiter adds no field";
  t.press("Right");
  ASSERT_TRUE(t.wait_until([&] { return !t.altscreen(); }, "the list closed"));
  ASSERT_TRUE(cursor_at(t, 5, 4));
  t.press("DEL");
  t.send("+4");
  t.press("Enter");
  ASSERT_TRUE(choose(t, EXECUTION, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(5, 2, "1+4 "));
  t.press("Enter");
  ASSERT_TRUE(quit(t, EXECUTION));
}

}  // namespace
