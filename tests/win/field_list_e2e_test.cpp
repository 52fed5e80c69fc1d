// F2 at tavu's Presentation step: the list of the data's fields in a window of its own
// over the presentation window, then the line given back as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/win/tavu_dir.h"

namespace {

using tavutest::fixture;
using tavutest::menu_ready;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;

std::string alt(char letter) {
  return std::string("\x1b") + letter;
}

void enter(TerminalSession& t, const std::string& text) {
  t.send(text);
  t.press("Enter");
}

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

// The list's row as it shows field k, from the frame's left edge.
std::string list_row(int k, const std::string& name) {
  char text[32];
  std::snprintf(text, sizeof text, "\u2502%3d  %s ", k, name.c_str());
  return text;
}

// The format "Une colonne" (30 characters, 2 lines), export.txt as its data, then the
// Presentation window.
testing::AssertionResult presentation_of(TerminalSession& t, const char* data) {
  if (auto ready = menu_ready(t, 1); !ready) return ready;
  t.press("Enter");
  if (auto shown = t.wait_for_text(utf8("Formats pr\x82"
                                        "d\x82"
                                        "finis"));
      !shown)
    return shown;
  t.press("Down");
  t.press("Enter");
  if (auto shown = t.wait_for_row(5, "\u2551 Pr\u00e9sentation       \u2551"); !shown) return shown;
  t.send(alt('i'));
  if (auto shown = t.wait_for_text(" Fichiers "); !shown) return shown;
  enter(t, data);
  if (auto asked = t.wait_until(
          [&] {
            return t.cursor() == std::pair{6, 63};
          },
          "the delimiter");
      !asked)
    return asked;
  enter(t, ";");
  enter(t, "export.prn");
  if (auto shown = t.wait_for_row(6, tavutest::kExecutionRow); !shown) return shown;
  t.send(alt('p'));
  if (auto shown = t.wait_for_text("Placez les champs"); !shown) return shown;
  return t.wait_until([&] { return t.cursor() == std::pair{7, 3}; }, "the first line asked");
}

TEST(TavuFieldList, F2ListsTheHeadersNamesAndGivesTheLineBackAsItWas) {
  TavuDir d(fixture("formats.txt"));
  d.write("export.txt", export_of_45_columns());
  const std::vector<std::string> options{"--entete"};
  TerminalSession t(d.program(), d.launch(options));
  ASSERT_TRUE(presentation_of(t, "export.txt"));
  t.send("Prenom+");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{7, 10}; }, "typed"));
  const std::string before = t.screen_dump();

  t.press("F2");
  // Over the whole screen but its last row: 23 fields in the frame.
  ASSERT_TRUE(t.wait_for_text_at(24, 1, list_row(23, "C23")));
  EXPECT_NE(t.row(1).find(utf8(" Champs de l'ent\x88te ")), std::string::npos) << t.row(1);
  EXPECT_EQ(t.text_at(2, 1, 10), list_row(1, "Nom"));
  EXPECT_EQ(t.text_at(3, 1, 13), list_row(2, "Prenom"));
  EXPECT_NE(t.row(25).find("PgSuiv"), std::string::npos) << t.row(25);
  t.press("PgDn");
  ASSERT_TRUE(t.wait_for_text_at(24, 1, list_row(45, "C45")));
  EXPECT_EQ(t.text_at(2, 1, 10), list_row(23, "C23"));
  t.press("Down");
  t.press("Up");
  ASSERT_TRUE(t.wait_for_text_at(2, 1, list_row(22, "C22")));
  t.press("PgUp");
  ASSERT_TRUE(t.wait_for_text_at(2, 1, list_row(1, "Nom")));

  t.send("z");  // any key but those that scroll: the line as it was, the key not typed
  ASSERT_TRUE(t.wait_until([&] { return t.screen_dump() == before; },
                           "the screen as it was before the list"));
  t.press("BS");  // erases what was typed before the list too
  enter(t, "+Nom");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{8, 3}; }, "the second line"));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_row(6, tavutest::kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     1 \x82tiquettes.")));
  t.send(alt('q'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
  ASSERT_TRUE(d.read("export.prn"));
  EXPECT_EQ(d.read("export.prn")->rfind("  Jean Dupont   ", 0), 0u) << *d.read("export.prn");
}

// A spreadsheet export's field names are longer than a label is wide: such an entry scrolls
// inside its line, the window's frame as it was.
TEST(TavuFieldList, ANameLongerThanTheLabelScrollsInItsLine) {
  TavuDir d(fixture("formats.txt"));
  d.write("export.txt", "Name;Address 1 - Postal Code;Address 1 - City\nAnne;75001;PARIS\n");
  const std::vector<std::string> options{"--entete"};
  TerminalSession t(d.program(), d.launch(options));
  ASSERT_TRUE(presentation_of(t, "export.txt"));
  const std::string entry = "Address 1 - Postal Code+Address 1 - City";  // 40 characters
  t.send(entry);
  // The line's 29 cells show the entry's last 29 characters, the cursor after them (on the
  // window's last cell, which is never written).
  ASSERT_TRUE(t.wait_for_text_at(7, 3, entry.substr(11) + " \u2502"));
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{7, 32}; }, "after the text"));
  t.press("BS");
  ASSERT_TRUE(t.wait_for_text_at(7, 3, entry.substr(10, 29) + " \u2502"));
  t.send("y");
  ASSERT_TRUE(t.wait_for_text_at(7, 3, entry.substr(11) + " \u2502"));
  // Accepted, the line shows the entry's start.
  t.press("Enter");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{8, 3}; }, "the second line"));
  EXPECT_EQ(t.text_at(7, 2, 32), "\u2502" + entry.substr(0, 29) + " \u2502");
  enter(t, "Name");
  ASSERT_TRUE(t.wait_for_row(6, tavutest::kExecutionRow));
  t.send(alt('e'));
  ASSERT_TRUE(t.wait_for_text_at(10, 3, utf8("     1 \x82tiquettes.")));
  t.send(alt('q'));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  ASSERT_TRUE(d.read("export.prn"));
  EXPECT_EQ(d.read("export.prn")->rfind("  75001 PARIS   ", 0), 0u) << *d.read("export.prn");
}

// Without a header the list shows the first record's values, one row for each.
TEST(TavuFieldList, WithoutAHeaderTheFirstRecordsValues) {
  TavuDir d(fixture("formats.txt"));
  d.write("export.txt", "Antoine Marchand;Rue\adu\rChene,5;7500;TOURNAI;\n");
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(presentation_of(t, "export.txt"));
  t.send("3");
  t.press("F2");
  ASSERT_TRUE(t.wait_for_text_at(5, 1, list_row(4, "TOURNAI")));
  EXPECT_NE(t.row(1).find(" Champs du premier enregistrement "), std::string::npos) << t.row(1);
  EXPECT_EQ(t.text_at(2, 1, 23), list_row(1, "Antoine Marchand"));
  EXPECT_EQ(t.text_at(3, 1, 21), list_row(2, "Rue?du?Chene,5")) << "control bytes as \"?\"";
  EXPECT_EQ(t.row(6).substr(0, 3), "\u2514") << "four rows for four fields";
}

}  // namespace

namespace {

// F3 at tavu's Presentation step: the first labels as they will print, the line being typed
// counted, a line too long marked; any key gives the line back as it was.
TEST(TavuPreview, F3ShowsTheFirstLabelsAndGivesTheLineBack) {
  TavuDir d(fixture("formats.txt"));
  d.write("export.txt",
          "Antoine Marchand;Rue du Chene,5;\nUn nom bien trop long pour trente colonnes;x;\n");
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(presentation_of(t, "export.txt"));
  t.send("1");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{7, 4}; }, "typed"));
  const std::string before = t.screen_dump();

  t.press("F3");
  // "Une colonne": one label across, 30 characters and 2 lines, one under the other.
  std::string edge;
  for (int k = 0; k < 30; ++k) edge += "─";
  // The second label's bottom edge is drawn last.
  ASSERT_TRUE(t.wait_for_text_at(9, 2, "└" + edge + "┘"));
  EXPECT_EQ(t.text_at(2, 2, 32), "┌" + edge + "┐");
  EXPECT_NE(t.row(1).find(" Aperçu "), std::string::npos) << t.row(1);
  EXPECT_EQ(t.text_at(3, 2, 32), "│Antoine Marchand              │");
  EXPECT_EQ(t.text_at(4, 2, 32), "│" + std::string(30, ' ') + "│");
  EXPECT_EQ(t.text_at(5, 2, 32), "└" + edge + "┘");
  EXPECT_EQ(t.text_at(7, 2, 32), "│Un nom bien trop long pour tre»");

  t.send("z");  // any key: the line as it was, the key not typed
  ASSERT_TRUE(t.wait_until([&] { return t.screen_dump() == before; },
                           "the screen as it was before the preview"));
}

}  // namespace
