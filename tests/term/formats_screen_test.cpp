// The Formats step of tavuunx: the chooser and the new-format form, in a real terminal.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

// The numbers follow the file's order: labels across, characters, lines, left margin, columns
// between, lines between, labels per page, framing pages. The second name starts with two blanks,
// to show that they are kept. The doubled backslashes put a literal \027E in the file; the code is
// decimal, 27 being ESC and 12 form feed.
const std::string kTwo =
    format_line("Avery 3x8", 3, 35, 8, 2, 3, 1, 8, 0) +
    format_line("  Continu 1 colonne", 1, 40, 6, 5, 0, 2, 10, 1, "\\027E", "\\012");

// Entry k is screen row 6 + k. The blank entry 14 is row 20, where the closing question or the
// refusal is written once the last field is entered.
const char* const kForm[] = {
    "!+++++++++++++++++++++++++++++ Nouveau format ++++++++++++++++++++++++++\"",
    "* Nom du nouveau format ............ : ______________________________   *",
    "* Nombre de caracteres par etiquette : ___                              *",
    "* Nombre de lignes par etiquette ... : ___                              *",
    "* Nombre d'etiquette en largeur .... : ___                              *",
    "* Nombre d'espaces entre etiquettes  : ___                              *",
    "* Nombre de ligne entre etiquettes . : ___                              *",
    "* Marge de gauche .................. : ___                              *",
    "* Nombre d'etiquette par page ...... : ___                              *",
    "* Nombre de page de cadrage ........ : ___                              *",
    "* Chaine a envoyer avant la page ... :  (ex : \\027E pour <ESC>E)        *",
    "* _____________________________________________________________________ *",
    "* Chaine a envoyer apres la page ... :  (ex : \\012 pour <Form Feed>)    *",
    "* _____________________________________________________________________ *",
    "*                                                                       *",
    "#+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++$",
};

// Where the form's fields are typed, field 1 to 11.
const std::pair<int, int> kField[] = {{7, 40},  {8, 40},  {9, 40},  {10, 40}, {11, 40}, {12, 40},
                                      {13, 40}, {14, 40}, {15, 40}, {17, 3},  {19, 3}};

// Chooses the creation entry of a chooser that is on the screen.
testing::AssertionResult open_form(TerminalSession& t) {
  // The pointer is part of the awaited text, so the caller must have left it on the creation
  // entry; this helper does not move it.
  if (auto c = t.wait_for_text_at(5, 3, ">Creation d'un nouveau format"); !c) return c;
  t.press("Enter");
  return cursor_at(t, 7, 40);
}

// Types the eleven fields of the form, each ended with Enter.
testing::AssertionResult fill_form(TerminalSession& t, const std::vector<std::string>& values) {
  // Values come in the form's order, which is not the file's: labels across is the fourth field
  // here but the second in a line, and the left margin is seventh here but fifth there. More than
  // eleven values would read past the end of kField.
  for (std::size_t k = 0; k < values.size(); ++k)
    if (auto f = fill(t, kField[k].first, kField[k].second, values[k]); !f) return f;
  return testing::AssertionSuccess();
}

// The box the Presentation step draws for the job's format begins with this top line.
std::string box_top(int width) {
  // The two corners come on top of width, so a 40-character label gives a line of 42 columns.
  return "!" + std::string(width, '+') + "\"";
}

TEST(FormatsChooser, ListsTheCreationEntryAndTheLoadedFormats) {
  Folder dir;
  dir.write("formats.txt", kTwo);
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  // Entries start on row 5, so the creation entry and two formats end on row 7 and the bottom
  // border falls on row 8. Waiting for it, then for the pointer, lets the rows below be read at
  // once.
  ASSERT_TRUE(t.wait_for_row(8, "#++++++++++++++++++++++++++++++++++++++++$"));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  EXPECT_EQ(t.row(4), "!+++++++++ Formats predefinis +++++++++++\"");
  EXPECT_EQ(t.row(5), "* >Creation d'un nouveau format          *");
  EXPECT_EQ(t.row(6), "*  Avery 3x8                             *");
  EXPECT_EQ(t.row(7), "*    Continu 1 colonne                   *");
  // The chooser draws over the menu, which stays above it.
  EXPECT_EQ(t.row(3), "* >Formats            *");
}

TEST(FormatsChooser, UpOnTheFirstEntryWrapsToTheLastAndDownBack) {
  Folder dir;
  dir.write("formats.txt", kTwo);
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  t.press("Up");
  ASSERT_TRUE(t.wait_for_text_at(7, 3, ">"));
  EXPECT_EQ(t.text_at(5, 3, 1), " ");
  t.press("Down");
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  EXPECT_EQ(t.text_at(7, 3, 1), " ");
  // Printable keys only ring the bell.
  t.send("x");
  // The bell shows that the key has been handled; without this wait the unmoved pointer would
  // prove nothing.
  ASSERT_TRUE(t.wait_for_bells(1));
  EXPECT_EQ(t.text_at(5, 3, 1), ">");
}

TEST(FormatsChooser, EnterMakesTheEntryTheJobsFormat) {
  Folder dir;
  dir.write("formats.txt", kTwo);
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  t.press("Down", 2);
  ASSERT_TRUE(t.wait_for_text_at(7, 3, ">"));
  t.press("Enter");
  // The Presentation step shows the box of the second format: 40 characters, 6 lines.
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  // The box's top is on row 4 and its bottom on row 4 + lines + 1, here 4 + 6 + 1 = 11. The other
  // tests read a format's height from this row in the same way.
  ASSERT_TRUE(t.wait_for_text_at(11, 1, "#" + std::string(40, '+') + "$"));
  // Dropping 20 of the 42 characters leaves the 22 that stand in columns 21 to 42.
  EXPECT_EQ(t.text_at(4, 21, 22), box_top(40).substr(20));
}

TEST(FormatsChooser, TheLeaveKeyAbandonsTheStep) {
  Folder dir;
  dir.write("formats.txt", kTwo);
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  t.press("F10");
  // Leaving also moves the menu on to Fichiers, so only the Presentation step can tell that no
  // format was set.
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(8, 2, "Format a definir ..."));
  EXPECT_EQ(dir.read("formats.txt"), kTwo);
}

TEST(FormatsChooser, TheLeaveKeyKeepsTheFormatChosenBefore) {
  Folder dir;
  dir.write("formats.txt", kTwo);
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  t.press("Down");
  ASSERT_TRUE(t.wait_for_text_at(6, 3, ">"));
  t.press("Enter");  // Avery 3x8: 35 characters, 8 lines
  // Once more, into the form, and away with the leave key after a new width.
  ASSERT_TRUE(choose(t, FICHIERS, FORMATS));
  ASSERT_TRUE(open_form(t));
  ASSERT_TRUE(fill(t, 7, 40, "Autre"));
  // F10 replaces the usual Enter here, so the form is left with a new width already typed.
  ASSERT_TRUE(fill(t, 8, 40, "20", "F10"));
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  // A width of 20 here would mean that the abandoned form had changed the job. The first format's
  // 8 lines put the bottom on row 4 + 8 + 1 = 13.
  ASSERT_TRUE(t.wait_for_text_at(13, 1, "#" + std::string(35, '+') + "$"));
}

TEST(FormatsForm, WithoutAFormatsFileSaysSoWaitsForOneKeyAndShowsTheForm) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(8, 2, "Pas de formats dans formats.txt ..."));
  EXPECT_EQ(t.row(6), "*  Execution          *");  // nothing drawn yet
  t.send("x");                                     // any key, a printable one too
  ASSERT_TRUE(cursor_at(t, 7, 40));
  // Row 7 must still show an empty name field: the x only dismissed the message and was not passed
  // on to the form.
  for (int r = 6; r <= 21; ++r) EXPECT_EQ(t.row(r), kForm[r - 6]) << r;
  EXPECT_EQ(t.bells(), 0);
}

TEST(FormatsForm, FieldsInTheirOrderWidthsAndMoves) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text(" ..."));
  t.press("Enter");
  // Up on field 1 goes on to field 2.
  ASSERT_TRUE(cursor_at(t, 7, 40));
  t.press("Up");
  ASSERT_TRUE(cursor_at(t, 8, 40));
  // A fourth digit is refused with the bell.
  t.send("1234");
  ASSERT_TRUE(t.wait_for_bells(1));
  EXPECT_EQ(t.text_at(8, 40, 4), "123 ");
  t.press("Enter");
  // Indexes 2 to 8 are fields 3 to 9, the remaining numbers, which brings the cursor to the first
  // page string.
  for (int k = 2; k < 9; ++k) ASSERT_TRUE(fill(t, kField[k].first, kField[k].second, "1"));
  // Up from field 10 goes back to field 9.
  ASSERT_TRUE(cursor_at(t, 17, 3));
  t.press("Up");
  ASSERT_TRUE(cursor_at(t, 15, 40));
  t.press("Enter");
  ASSERT_TRUE(cursor_at(t, 17, 3));
  t.press("Enter");
  // The leave key on the last field writes nothing.
  ASSERT_TRUE(cursor_at(t, 19, 3));
  t.press("F10");
  ASSERT_TRUE(menu_at(t, FICHIERS));
  // Every number was filled in by then, yet leaving on the last field neither creates the file nor
  // gives the job a format.
  EXPECT_FALSE(dir.has("formats.txt"));
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(8, 2, "Format a definir ..."));
}

TEST(FormatsForm, YesAppendsTheNewFormatAsTheLastLineInTheWritersLayout) {
  Folder dir;
  dir.write("formats.txt", "Etroit;2;20;4;1;2;0;5;0;;;\nLarge;1;60;3;0;0;1;12;2;\\027E;\\012;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(open_form(t));
  ASSERT_TRUE(
      fill_form(t, {"Nouveau", "30", "5", "2", "4", "1", "3", "7", "1", "\\027&l1O", "\\012"}));
  ASSERT_TRUE(t.wait_for_text_at(20, 3, "Format a inserer dans le fichier des formats (O/N) : "));
  // The question is 53 characters long from column 3, so the answer is typed at column 56.
  ASSERT_TRUE(fill(t, 20, 56, "O"));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  // The loaded lines are expected through format_line as well, because the whole file is written
  // again and not just added to. The new line shows the change of order: 2 across was typed
  // fourth, and margin 3 was typed seventh.
  EXPECT_EQ(dir.read("formats.txt"),
            format_line("Etroit", 2, 20, 4, 1, 2, 0, 5, 0) +
                format_line("Large", 1, 60, 3, 0, 0, 1, 12, 2, "\\027E", "\\012") +
                format_line("Nouveau", 2, 30, 5, 3, 4, 1, 7, 1, "\\027&l1O", "\\012"));
  // The new format is the job's: its box is 30 characters by 5 lines.
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(10, 1, "#" + std::string(30, '+') + "$"));
}

TEST(FormatsForm, ASemicolonIsRefusedInTheNameAndThePageStrings) {
  Folder dir;
  // An empty file still brings up the chooser, with the creation entry alone; a missing one would
  // show the "Pas de formats" message instead.
  dir.write("formats.txt", "");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(open_form(t));
  // Each field as typed, and what the field keeps.
  const std::pair<std::string, std::string> typed[] = {
      {"A;B", "AB"}, {"30", "30"}, {"5", "5"}, {"2", "2"}, {"4", "4"},
      {"1", "1"},    {"3", "3"},   {"7", "7"}, {"1", "1"}, {"\\027;E", "\\027E"},
      {";x;", "x"}};
  // The bell count runs over the whole session, so the refusals add up: 1 after the name, 2 after
  // the first page string, 4 after the second.
  int bells = 0;
  for (int k = 0; k < 11; ++k) {
    const auto& [text, kept] = typed[k];
    t.send(text);
    bells += static_cast<int>(text.size() - kept.size());
    ASSERT_TRUE(t.wait_for_bells(bells));
    // The cursor moves only for kept characters: A;B leaves it at column 40 + 2 = 42. A semicolon
    // let through would split the line, since it is the file's separator.
    ASSERT_TRUE(cursor_at(t, kField[k].first, kField[k].second + static_cast<int>(kept.size())));
    t.press("Enter");
  }
  ASSERT_TRUE(fill(t, 20, 56, "O"));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  EXPECT_EQ(dir.read("formats.txt"), format_line("AB", 2, 30, 5, 3, 4, 1, 7, 1, "\\027E", "x"));
}

TEST(FormatsForm, AnEmptyNameKeepsTheCreationEntrysName) {
  Folder dir;
  dir.write("formats.txt", "");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  // With the creation entry alone on row 5, the border is already on row 6.
  ASSERT_TRUE(t.wait_for_row(6, "#++++++++++++++++++++++++++++++++++++++++$"));
  ASSERT_TRUE(open_form(t));
  ASSERT_TRUE(fill_form(t, {"", "10", "2", "1", "0", "0", "0", "1", "0", "", ""}));
  // A small o counts as yes too.
  ASSERT_TRUE(fill(t, 20, 56, "o"));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  EXPECT_EQ(dir.read("formats.txt"),
            format_line("Creation d'un nouveau format", 1, 10, 2, 0, 0, 0, 1, 0));
}

TEST(FormatsForm, AnotherAnswerLeavesOnlyTheLoadedFormatsRewritten) {
  Folder dir;
  // The second line is deliberately irregular. Its numbers are read leniently: -3 keeps its sign,
  // 12abc gives 12 and the empty margin gives 0, and those values are what the file holds
  // afterwards.
  dir.write("formats.txt", "Etroit;2;20;4;1;2;0;5;0;;;\n  Deux blancs;1;-3;12abc;;0;0;1;0;x;y;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(open_form(t));
  ASSERT_TRUE(fill_form(t, {"Jamais", "30", "5", "2", "4", "1", "3", "7", "1", "", ""}));
  // The answer contains an O, but not as its first letter, and is not taken as a yes.
  ASSERT_TRUE(fill(t, 20, 56, "NO"));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  EXPECT_EQ(dir.read("formats.txt"),
            format_line("Etroit", 2, 20, 4, 1, 2, 0, 5, 0) +
                format_line("  Deux blancs", 1, -3, 12, 0, 0, 0, 1, 0, "x", "y"));
  // Still the job's format, though not in the file.
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(10, 1, "#" + std::string(30, '+') + "$"));
}

TEST(FormatsForm, SeventeenFormatsRefuseTheEighteenthAndLeaveTheFileAlone) {
  Folder dir;
  std::string seventeen;
  // Seventeen formats and the creation entry make 18 entries, the limit named in the refusal. They
  // fill rows 5 to 22, with the border on row 23.
  for (int k = 1; k <= 17; ++k) seventeen += "F" + std::to_string(k) + ";1;10;2;0;0;0;1;0;;;\n";
  dir.write("formats.txt", seventeen);
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_row(23, "#++++++++++++++++++++++++++++++++++++++++$"));
  // The name is padded to 36 columns, F17 taking 3 of them.
  EXPECT_EQ(t.row(22), "*  " + std::string("F17").append(36 - 3, ' ') + "  *");
  // Up from the creation entry reaches the seventeenth format on row 22.
  t.press("Up");
  ASSERT_TRUE(t.wait_for_text_at(22, 3, ">"));
  t.press("Down");
  ASSERT_TRUE(open_form(t));
  ASSERT_TRUE(fill_form(t, {"Trop", "12", "3", "1", "0", "0", "0", "1", "0", "", ""}));
  ASSERT_TRUE(t.wait_for_text_at(20, 3, "Maximum de 18 formats depasse. Format non insere..."));
  // The refusal is 51 characters long from column 3, which puts the reply at column 54. What is
  // typed there does not get the format inserted.
  ASSERT_TRUE(fill(t, 20, 54, "ok"));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  // The comparison is with the text as first written: unlike a no to the question, the refusal
  // does not write the file again.
  EXPECT_EQ(dir.read("formats.txt"), seventeen);
  // The refused format is still the job's.
  ASSERT_TRUE(choose(t, FICHIERS, PRESENTATION));
  // 12 characters by 3 lines, so the bottom is on row 4 + 3 + 1 = 8.
  ASSERT_TRUE(t.wait_for_text_at(8, 1, "#" + std::string(12, '+') + "$"));
}

}  // namespace
