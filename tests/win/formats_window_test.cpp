// The formats chooser and the new-format form of tavu.
#include "win/formats_window.h"

#include <cstdio>

#include "tests/win/win_fixture.h"
#include "win/kit/kit.h"

namespace {

// A line of the formats file in the layout the programs write.
std::string format_line(const std::string& name, int across, int chars, int lines, int margin,
                        int gap, int gap_lines, int rows, int pages, const std::string& before = "",
                        const std::string& after = "") {
  char buf[300];
  // The name is padded or cut to exactly 30 characters and each number padded to at least 4:
  // "Petites 3x20" is followed by 18 spaces, then ";   3". The numbers go across first, then
  // characters and lines, which is not the order the form asks them in.
  std::snprintf(buf, sizeof buf, "%-30.30s;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%s;%s;\r\n",
                name.c_str(), across, chars, lines, margin, gap, gap_lines, rows, pages,
                before.c_str(), after.c_str());
  return buf;
}

// Loaded, these take slots 1 and 2, slot 0 being the form's working slot. The doubled backslash
// puts the four characters \012 in the file, not a control byte.
const std::string two_formats = format_line("Adresses 2 de front", 2, 12, 2, 2, 3, 1, 3, 0) +
                                format_line("Petites 3x20", 3, 20, 3, 0, 1, 0, 8, 1, "\\012");

// Both helpers open and close the formats file around one window, and the keys must be queued
// before they are called. The chooser is given the file merely opened, while the form needs its
// formats loaded first, because it rewrites the file from the table in memory.
class FormatsWindow : public WinTest {
 protected:
  // Runs the chooser at the Format item's place, on the formats file if there is one.
  int choose() {
    open_formats();
    // Starting from -1 keeps a result that was not filled in from passing for entry 0.
    int row = -1, col = -1;
    mn_format(1, 4, 2, &row, &col);
    close_formats();
    EXPECT_EQ(col, 1);
    return row;
  }
  // Runs the form at the Format item's place, with the formats file loaded as the
  // chooser leaves it.
  int form() {
    if (open_formats()) read_formats();
    int done = wn_format_crea(1, 4, 2);
    close_formats();
    return done;
  }
  // Types every field of the form: a name, the eight numbers, the two page strings.
  void type_format(const std::string& name, const char* const (&numbers)[8],
                   const std::string& before, const std::string& after) {
    // Eleven entries in all, each ended by Enter. The question about inserting the format comes
    // after them and is left to the caller to answer.
    line(name);
    for (const char* n : numbers) line(n);
    line(before);
    line(after);
  }
};

TEST_F(FormatsWindow, ChooserListsTheCreationEntryThenEveryFormat) {
  write("formats.txt", two_formats);
  type({keys::enter});
  EXPECT_EQ(choose(), 0);
  // Eleven dashes, the 18 characters of the title and eleven more dashes make the 40 columns
  // between the two corners.
  EXPECT_EQ(text(3, 1, 42, 0), std::string("\xda") + std::string(11, '\xc4') +
                                   "Formats pr\x82"
                                   "d\x82"
                                   "finis" +
                                   std::string(11, '\xc4') + "\xbf");
  EXPECT_EQ(text(4, 3, 30, 0),
            "Cr\x82"
            "ation d'un nouveau format  ");
  EXPECT_EQ(text(5, 3, 20, 0), "Adresses 2 de front ");
  EXPECT_EQ(text(6, 3, 30, 0), "Petites 3x20                  ");
  EXPECT_EQ(text(7, 1, 1, 0), "\xc0") << "three rows, then the frame";
  EXPECT_EQ(screen_at(0).at(4, 3).attr, 112) << "the creation entry is lit at start";
  EXPECT_EQ(text(4, 3, 30), std::string(30, ' ')) << "the chooser left the screen";
}

TEST_F(FormatsWindow, KeysOfTheChooser) {
  struct Case {
    const char* what;
    std::initializer_list<BiosKey> keys;
    int chosen;
  };
  const BiosKey sp = keys::space;
  // The first space only lights the creation entry, so n spaces reach entry n - 1, going round
  // after the last. Alt+F takes the entry reached by spaces, and an arrow pressed before it brings
  // the choice back to 0, whatever row is lit. Enter takes the lit row.
  const Case cases[] = {
      {"space three times, Alt+F", {sp, sp, sp, keys::alt_f}, 2},
      {"space twice, Alt+F", {sp, sp, keys::alt_f}, 1},
      {"space four times comes back to the creation entry", {sp, sp, sp, sp, keys::alt_f}, 0},
      {"Alt+F after Down", {keys::down, keys::alt_f}, 0},
      {"Alt+F after space then Down", {sp, sp, keys::down, keys::alt_f}, 0},
      {"Alt+F alone", {keys::alt_f}, 0},
      {"Up from the creation entry goes to the last format", {keys::up, keys::enter}, 2},
      {"space then Enter", {sp, sp, keys::enter}, 1},
      {"Escape does nothing", {keys::escape, keys::down, keys::enter}, 1},
  };
  for (const Case& c : cases) {
    write("formats.txt", two_formats);
    type(c.keys);
    EXPECT_EQ(choose(), c.chosen) << c.what;
    // A key left over would be read by the next case and shift its result.
    EXPECT_EQ(keys_left(), 0u) << c.what;
  }
}

TEST_F(FormatsWindow, SpaceMovesTheHighlightThroughTheEntries) {
  write("formats.txt", two_formats);
  const BiosKey sp = keys::space;
  type({sp, sp, sp, sp, keys::enter});
  EXPECT_EQ(choose(), 0);
  for (int press = 1; press <= 4; ++press) {
    int lit = -1;
    for (int r = 0; r < 3; ++r)
      if (screen_at(press).at(4 + r, 3).attr == 112) lit = r;
    // With three rows, presses 1, 2, 3 and 4 light rows 0, 1, 2 and 0.
    EXPECT_EQ(lit, (press - 1) % 3) << "after press " << press;
  }
}

TEST_F(FormatsWindow, WithoutFormatsFileOnlyTheCreationEntry) {
  // With a single row, Down comes back to the same entry.
  type({keys::down, keys::enter});
  EXPECT_EQ(choose(), 0);
  EXPECT_EQ(MAXFORMAT, 0);
  EXPECT_EQ(text(4, 3, 30, 0),
            "Cr\x82"
            "ation d'un nouveau format  ");
  EXPECT_EQ(text(5, 1, 1, 0), "\xc0") << "one row, then the frame";
}

TEST_F(FormatsWindow, AFormatWithoutNameCanStillBeChosen) {
  write("formats.txt", ";   1;  10;   1;   0;   0;   0;   1;   0;;;\r\n");
  type({keys::down, keys::enter});
  EXPECT_EQ(choose(), 1);
}

TEST_F(FormatsWindow, FormFillsTheWorkingSlotInScreenOrder) {
  write("formats.txt", two_formats);
  // In the form's order: 12 characters, 2 lines, 4 across, gaps of 3 and 1, margin 2, 5 rows a
  // page, 1 page.
  type_format("Mon format", {"12", "2", "4", "3", "1", "2", "5", "1"}, "\\027E", "\\012");
  line("n");
  EXPECT_EQ(form(), 1);
  EXPECT_EQ(libelle[0], "Mon format");
  EXPECT_EQ(maxcareti[0], 12);
  EXPECT_EQ(maxligeti[0], 2);
  EXPECT_EQ(etilar[0], 4);
  EXPECT_EQ(maxintetihor[0], 3);
  EXPECT_EQ(maxintetiver[0], 1);
  EXPECT_EQ(marge[0], 2);
  EXPECT_EQ(maxetipag[0], 5);
  EXPECT_EQ(maxpagcad[0], 1);
  EXPECT_EQ(avtpagimp[0], "\\027E");
  // The digits after the backslash are decimal: 027 is 27, the escape character 0x1b, and 012
  // below is 12, a form feed. What was typed is kept beside the converted bytes.
  EXPECT_EQ(avtpage[0], std::string("\x1b"
                                    "E"));
  EXPECT_EQ(aprpage[0], std::string("\f"));
  EXPECT_EQ(read("formats.txt"), two_formats) << "rewritten with the loaded formats only";
  // The form as it waited for the name, and the question as it waited for the answer.
  EXPECT_EQ(text(3, 1, 1, 0), "\xda");
  EXPECT_EQ(text(4, 2, 37, 0), "Nom du nouveau format ............ : ");
  EXPECT_EQ(text(5, 2, 37, 0), "Nombre de caract\x8ares par \x82tiquette : ");
  EXPECT_EQ(text(13, 2, 37, 0), "Cha\x8cne \x85 envoyer avant la page ... : ");
  EXPECT_EQ(text(15, 2, 37, 0), "Cha\x8cne \x85 envoyer apr\x8as la page ... : ");
  EXPECT_EQ(screen_at(0).cursor_row, 4);
  EXPECT_EQ(screen_at(0).cursor_col, 40);
  // Keys count from 0, so the last one is keys_asked() - 1 and the answer itself is one before;
  // that screen shows the question still unanswered.
  const int asked = keys_asked() - 2;  // the question's answer "n", then its Enter
  EXPECT_EQ(text(18, 4, 53, asked), "Format \x85 ins\x82rer dans le fichier des formats (O/N) : ");
  EXPECT_EQ(text(16, 3, 4, asked), "\\012") << "the string after a page is typed at row 12";
  // The text fills rows 4 to 21, so the bottom of the frame is on row 22.
  EXPECT_EQ(text(22, 1, 1, 0), "\xc0") << "18 rows";
  EXPECT_EQ(text(3, 77, 1, 0), "\xbf") << "75 columns";
}

TEST_F(FormatsWindow, AnswerOAppendsTheNewFormatLast) {
  write("formats.txt", two_formats);
  type_format("Mon format", {"12", "2", "4", "3", "1", "2", "5", "1"}, "\\027E", "");
  line("o");
  EXPECT_EQ(form(), 1);
  // The typed order 12, 2, 4, 3, 1, 2 becomes 4, 12, 2, 2, 3, 1 in the file.
  EXPECT_EQ(read("formats.txt"),
            two_formats + format_line("Mon format", 4, 12, 2, 2, 3, 1, 5, 1, "\\027E", ""));
}

TEST_F(FormatsWindow, UpGoesBackExceptOnTheName) {
  // Up on the name goes on to the width; Up on the string after a page goes back to the
  // string before a page.
  type_text("abc");
  type({keys::up});
  line("7");
  // The width was the first of the eight numbers; these Enters pass the other seven.
  for (int k = 0; k < 7; ++k) line("");
  line("first");
  type_text("x");
  type({keys::up});
  line("second");
  // Back on the string after a page, an empty entry keeps the x typed before Up.
  line("");
  line("n");
  EXPECT_EQ(form(), 1);
  EXPECT_EQ(libelle[0], "abc");
  EXPECT_EQ(maxcareti[0], 7);
  EXPECT_EQ(avtpagimp[0], "second") << "typed over, not appended";
  EXPECT_EQ(aprpagimp[0], "x");
}

TEST_F(FormatsWindow, OtherKeysWithoutCharacterActAsEnter) {
  type_text("n");
  type({keys::down});
  type_text("9");
  type({keys::f1});
  type_text("8");
  type({keys::right});
  // Three of the eleven fields are already ended by Down, F1 and Right, which leaves eight.
  for (int k = 0; k < 8; ++k) line("");
  line("n");
  EXPECT_EQ(form(), 1);
  EXPECT_EQ(maxcareti[0], 9);
  EXPECT_EQ(maxligeti[0], 8);
}

TEST_F(FormatsWindow, F10AbandonsAndKeepsWhatWasTyped) {
  write("formats.txt", two_formats);
  type_format("Gardé", {"12", "2", "4", "3", "1", "2", "5", "1"}, "\\027E", "");
  // The empty last string was queued with its Enter; without this the form would go on to its
  // question before F10 is read.
  keys_.pop_back();  // the last Enter becomes F10, after typing the last string
  type_text("\\012");
  type({keys::f10});
  EXPECT_EQ(form(), 0);
  EXPECT_EQ(libelle[0], "Gardé");
  EXPECT_EQ(aprpagimp[0], "\\012");
  EXPECT_EQ(aprpage[0], std::string("\f"));
  EXPECT_EQ(read("formats.txt"), two_formats) << "nothing written";
  EXPECT_EQ(text(4, 2, 10), std::string(10, ' ')) << "the form left the screen";
}

TEST_F(FormatsWindow, EmptyEntriesKeepTheValuesOfTheLastFormButNotThePageStrings) {
  type_format("Premier", {"12", "2", "4", "3", "1", "2", "5", "1"}, "\\027E", "\\012");
  line("n");
  EXPECT_EQ(form(), 1);
  // One Enter for each of the eleven fields. The second form starts from what the first left in
  // slot 0, except for the page strings.
  for (int k = 0; k < 11; ++k) line("");
  line("n");
  EXPECT_EQ(form(), 1);
  EXPECT_EQ(libelle[0], "Premier");
  EXPECT_EQ(etilar[0], 4);
  EXPECT_EQ(avtpagimp[0], "");
  // No string at all, rather than an empty one.
  EXPECT_FALSE(avtpage[0]);
  EXPECT_FALSE(aprpage[0]);
}

TEST_F(FormatsWindow, LimitsOfTheFields) {
  // A name keeps its first 34 characters; a fifth digit beeps and is not taken.
  line(std::string(50, 'N'));
  line("12345");
  // The name and the width are done, so nine of the eleven fields remain.
  for (int k = 0; k < 9; ++k) line("");
  line("n");
  EXPECT_EQ(form(), 1);
  EXPECT_EQ(libelle[0], std::string(34, 'N'));
  EXPECT_EQ(maxcareti[0], 1234);
  EXPECT_EQ(shown_.beeps, 1) << "only the fifth digit beeps: the name takes 79";
}

TEST_F(FormatsWindow, AFullTableRefusesTheNewFormat) {
  std::string full;
  // Seventeen formats and the working slot 0 make up the 18 of the message, so there is no place
  // for another.
  for (int k = 1; k <= 17; ++k)
    full += format_line("F" + std::to_string(k), 1, 10, 1, 0, 0, 0, 1, 0);
  write("formats.txt", full);
  open_formats();
  read_formats();
  type_format("Dix-huit", {"12", "2", "4", "3", "1", "2", "5", "1"}, "", "");
  line("o");
  EXPECT_EQ(wn_format_crea(1, 4, 2), 1);
  close_formats();
  EXPECT_EQ(read("formats.txt"), full);
  EXPECT_EQ(libelle[0], "Dix-huit") << "still the job's format";
  // The refusal is already on the screen when the last two keys, the o and its Enter, are still to
  // be read.
  EXPECT_EQ(text(16, 4, 51, keys_asked() - 2),
            "Maximum de 18 formats d\x82pass\x82. Format non ins\x82r\x82...");
  EXPECT_EQ(keys_left(), 0u);
}

TEST_F(FormatsWindow, WithoutFormatsFileAnswerOCreatesItWithTheOneFormat) {
  // This Enter is for the chooser, which runs first and must leave the form able to create the
  // file.
  type({keys::enter});
  EXPECT_EQ(choose(), 0);
  type_format("", {"10", "1", "1", "0", "0", "0", "1", "0"}, "", "");
  line("O");
  EXPECT_EQ(form(), 1);
  EXPECT_EQ(read("formats.txt"),
            std::string(30, ' ') + ";   1;  10;   1;   0;   0;   0;   1;   0;;;\r\n");
}

TEST_F(FormatsWindow, AKitFailureEndsTheProgramWithItsReport) {
  // A form placed where its frame cannot fit.
  EXPECT_EXIT(wn_format_crea(1, 10, 2), testing::ExitedWithCode(WN_BAD_PLACE),
              "^tavu: b_wnerr = 3 in line [0-9]+$");
}

}  // namespace
