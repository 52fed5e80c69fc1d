// The label windows and the attribute window of tavu.
#include "win/presentation_window.h"

#include "engine/job/options.h"
#include "engine/records/input.h"
#include "engine/records/presentation.h"
#include "tests/win/win_fixture.h"
#include "win/kit/kit.h"

namespace {

// Drives the two label windows and the attribute window with keys queued beforehand, then checks
// the return value, the global tables they fill and the screens recorded each time a key was asked
// for. A test sets the format and any kept entries first, queues its keys, and only then calls the
// window, which reads that queue. Key numbers start at 0 and count every key, the Enter of a line
// included, so changing a typed text shifts the later screen numbers.
class PresentationWindow : public WinTest {
 protected:
  // Slot 1 becomes the job's format, lines by chars.
  void use_format(int lines, int chars) {
    FORMAT = 1;
    maxligeti[1] = static_cast<int16_t>(lines);
    maxcareti[1] = static_cast<int16_t>(chars);
  }
  // Both windows open at the Presentation item's place.
  int ecran() { return tavu_ecran(1, 6, 2); }
  int fields() { return tavu_champ(1, 6, 2); }
  // Whether the screen, when key n was asked for, showed the label window with its
  // text area of rows by cols at row 6, column 2.
  bool frame_of(int n, int rows, int cols) {
    const Frame& f = screen_at(n);
    // The four CP437 corners lie one cell outside the text area: 3 rows by 12 columns puts them on
    // rows 5 and 9, columns 1 and 14.
    return f.at(5, 1).ch == 0xda && f.at(5, 2 + cols).ch == 0xbf && f.at(6 + rows, 1).ch == 0xc0 &&
           f.at(6 + rows, 2 + cols).ch == 0xd9;
  }
};

TEST_F(PresentationWindow, EnterOnEveryLineKeepsTheEntriesAndNumbersTheLines) {
  use_format(3, 10);
  champ[2].assign("Deux");
  // An empty line keeps what is already in champ, yet place still receives the line's own number
  // for each line passed.
  for (int k = 0; k < 3; ++k) line("");
  EXPECT_EQ(ecran(), 1);
  EXPECT_EQ(champ[2].view(), "Deux");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(place[k].view(), std::to_string(k));
  EXPECT_TRUE(frame_of(0, 3, 12)) << "screen labels: two columns more than the label";
  EXPECT_EQ(text(7, 3, 4, 0), "Deux") << "kept entries are shown from column 1";
  EXPECT_EQ(text(5, 2, 12, 0).find(" Texte a imprimer "), std::string::npos) << "too long a title";
}

TEST_F(PresentationWindow, TitlesAndPlaceOfTheFileLabelWindow) {
  use_format(2, 30);
  place[1].assign("1");
  line("");
  line("3+4");
  EXPECT_EQ(fields(), 1);
  EXPECT_TRUE(frame_of(0, 2, 30));
  // Titles are centred in the 30 columns starting at column 2, rounding down: 17 characters leave
  // 13, so 6 before the text and column 8. The 22 characters on the bottom border start at column
  // 6.
  EXPECT_EQ(text(5, 8, 17, 0), "Placez les champs");
  EXPECT_EQ(text(8, 6, 22, 0), " F1 : Attribut champs ");
  EXPECT_EQ(text(6, 2, 1, 0), "1") << "kept entries are shown from column 0";
  EXPECT_EQ(screen_at(0).cursor_col, 2);
  EXPECT_EQ(place[1].view(), "1");
  EXPECT_EQ(place[2].view(), "3+4") << "stored as typed";
}

TEST_F(PresentationWindow, UpStoresTheLineAndGoesBackOne) {
  use_format(3, 10);
  line("a");
  line("b");
  type_text("c");
  type({keys::up});
  line("B");
  line("");
  EXPECT_EQ(ecran(), 1);
  EXPECT_EQ(champ[1].view(), "a");
  EXPECT_EQ(champ[2].view(), "B");
  EXPECT_EQ(champ[3].view(), "c");
  EXPECT_EQ(screen_at(6).cursor_row, 7) << "after Up on line 3, line 2";
}

TEST_F(PresentationWindow, UpOnTheFirstLineGoesOn) {
  use_format(2, 10);
  type({keys::up});
  line("");
  EXPECT_EQ(ecran(), 1);
  EXPECT_EQ(screen_at(1).cursor_row, 7);
  EXPECT_EQ(keys_left(), 0u);
}

TEST_F(PresentationWindow, F10StoresTheLineAndLeavesThePresentationUndone) {
  use_format(3, 10);
  line("un");
  type_text("deux");
  type({keys::f10});
  EXPECT_EQ(fields(), 0);
  EXPECT_EQ(place[1].view(), "un");
  EXPECT_EQ(place[2].view(), "deux");
  EXPECT_EQ(keys_left(), 0u);
}

TEST_F(PresentationWindow, ANameInNoHeaderIsSaidAndAskedAgainOrDroppedByF10) {
  use_format(1, 20);
  write("noms.txt", "Nom;Ville\n");
  ASSERT_EQ(open_input(at("noms.txt"), std::nullopt), InputKind::delimited);
  delimiteur = ";";
  job_options.entete = true;
  ASSERT_TRUE(load_header());
  place[1].assign("1");
  line("Pays");
  type({keys::enter});  // the message goes
  // Matches the header's "Ville" despite the case, and is stored as typed.
  line("ville");
  EXPECT_EQ(fields(), 1);
  // "Pays" and its Enter are keys 0 to 4, so the message is up at key 5 and the label is asked
  // again at key 6.
  EXPECT_EQ(text(7, 3, 31, 5), "Champ absent de l'entete : Pays") << "said over the label";
  EXPECT_EQ(text(6, 2, 19, 6), "1" + std::string(18, ' ')) << "the kept entry shown again";
  EXPECT_EQ(place[1].view(), "ville");
  // One unknown name is enough to reject the whole entry, and F10 then leaves the earlier "ville"
  // in place.
  type_text("Nom+Pays");
  type({keys::f10});
  EXPECT_EQ(fields(), 0);
  EXPECT_EQ(place[1].view(), "ville");
  EXPECT_EQ(keys_left(), 0u);
}

TEST_F(PresentationWindow, LengthOfAnEntry) {
  // File labels take one character less than the label's width; screen labels take it all.
  use_format(1, 10);
  line(std::string(12, 'x'));
  EXPECT_EQ(fields(), 1);
  EXPECT_EQ(place[1].view(), std::string(9, 'x'));
  // One beep for each character that does not fit: 12 typed for 9 places gives 3. The count runs
  // on, so the screen label's 2 extra characters bring it to 5.
  EXPECT_EQ(shown_.beeps, 3);
  line(std::string(12, 'y'));
  EXPECT_EQ(ecran(), 1);
  EXPECT_EQ(champ[1].view(), std::string(10, 'y'));
  EXPECT_EQ(shown_.beeps, 5);
}

TEST_F(PresentationWindow, FifteenLinesOfSixtyAreShownInFull) {
  use_format(15, 60);
  for (int k = 0; k < 15; ++k) line(std::to_string(k + 1));
  EXPECT_EQ(ecran(), 1);
  EXPECT_TRUE(frame_of(0, 15, 62));
  EXPECT_EQ(champ[15].view(), "15");
}

TEST_F(PresentationWindow, ALabelThatCannotBeShownIsRefused) {
  struct Case {
    int lines, chars;
    bool file_labels;
  };
  // 16 lines and 61 characters are each one past the largest label shown, 15 by 60. No lines is
  // refused for both windows, but a width of 0 only for file labels.
  const Case cases[] = {{16, 10, false}, {3, 61, false}, {16, 10, true}, {3, 61, true},
                        {0, 10, false},  {0, 10, true},  {3, 0, true},   {-1, 10, false},
                        {3, -1, false},  {3, -5, true}};
  for (const Case& c : cases) {
    use_format(c.lines, c.chars);
    place[1].assign("avant");
    // Key numbers run on from case to case, so the count before the call is the number of the
    // first key this case asks for.
    const int before = keys_asked();
    line("x");
    EXPECT_EQ(c.file_labels ? fields() : ecran(), 0) << c.lines << "x" << c.chars;
    // The literal is split after \x82 because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it.
    EXPECT_EQ(text(7, 3, 44, before),
              "Etiquette trop grande pour \x88tre affich\x82"
              "e ...")
        << c.lines << "x" << c.chars;
    EXPECT_TRUE(frame_of(before, 3, 60));
    EXPECT_EQ(place[1].view(), "avant") << "nothing stored";
    EXPECT_EQ(keys_left(), 0u);
  }
}

TEST_F(PresentationWindow, ScreenLabelsOfNoWidthStillTakeTheirLines) {
  use_format(2, 0);
  line("");
  line("");
  EXPECT_EQ(ecran(), 1);
  EXPECT_EQ(place[2].view(), "2");
}

TEST_F(PresentationWindow, AnEntryWiderThanTheLabelIsShownCut) {
  use_format(2, 5);
  place[1].assign("1+2+3+4+5+6");
  place[2].assign("7");
  line("");
  line("");
  EXPECT_EQ(fields(), 1);
  // Five characters fill columns 2 to 6; column 7 must still show the border, which an uncut entry
  // would overwrite.
  EXPECT_EQ(text(6, 2, 6, 0), "1+2+3\xb3");
  EXPECT_EQ(text(7, 2, 1, 0), "7") << "the next line is where it belongs";
  EXPECT_EQ(place[1].view(), "1+2+3+4+5+6") << "kept whole";
}

TEST_F(PresentationWindow, F1OpensTheAttributeWindowThenGoesOnWithTheNextLine) {
  use_format(3, 10);
  line("a");
  type_text("b");
  type({keys::f1});
  line("2");
  line("\\027E");
  line("\\027F");
  line("c");
  EXPECT_EQ(ecran(), 1);
  EXPECT_EQ(champ[2].view(), "b");
  EXPECT_EQ(champ[3].view(), "c");
  // The flag is the character '1', not the number 1; an entry never set holds 0.
  EXPECT_EQ(attr[2], '1');
  // The typed \027 is decimal, so it becomes byte 27, Escape, written 0x1b here.
  EXPECT_EQ(avtchamp[2], std::string("\x1b"
                                     "E"));
  EXPECT_EQ(aprchamp[2], std::string("\x1b"
                                     "F"));
  const int number = 4;  // the key asked for by the attribute window's first step
  EXPECT_EQ(text(0, 0, 1, number), "\xda");
  EXPECT_EQ(text(1, 1, 31, number), "Champ ou ligne num\x82ro ...... : ");
  EXPECT_EQ(text(2, 1, 31, number), "Activation de l'attribut ... : ");
  EXPECT_EQ(text(3, 1, 31, number), "Suppression de l'attribut .. : ");
  EXPECT_EQ(text(5, 0, 1, number), "\xc0") << "four rows";
  EXPECT_EQ(text(0, 76, 1, number), "\xbf") << "75 columns";
  EXPECT_EQ(text(0, 19, 39, number),
            " Attributs en d\x82"
            "cimal (Exemple : \\027) ");
  EXPECT_EQ(screen_at(number).cursor_row, 1);
  EXPECT_EQ(screen_at(number).cursor_col, 33);
  // The last two keys were "c" and its Enter, so this is the screen shown when "c" was asked for.
  const int line3 = keys_asked() - 2;
  EXPECT_EQ(screen_at(line3).cursor_row, 8) << "back in the label window, line 3";
  EXPECT_EQ(text(1, 1, 31, line3), std::string(31, ' ')) << "the attribute window is gone";
}

// Adds nothing to the fixture; it groups the tests that call attr_champ directly, without a label
// window beneath.
class AttributeWindow : public PresentationWindow {};

TEST_F(AttributeWindow, NumberAndBothStrings) {
  line("4");
  line("\\027E");
  line("\\027F");
  attr_champ(1);
  EXPECT_EQ(attr[4], '1');
  EXPECT_EQ(avtchamp[4], std::string("\x1b"
                                     "E"));
  EXPECT_EQ(aprchamp[4], std::string("\x1b"
                                     "F"));
  // Number 4 again with an empty deactivation: the attribute stays on.
  line("4");
  line("\\027G");
  // Empty input here replaces the earlier deactivation instead of keeping it, unlike an empty line
  // in the label windows.
  line("");
  attr_champ(1);
  EXPECT_EQ(attr[4], '1');
  EXPECT_EQ(avtchamp[4], std::string("\x1b"
                                     "G"));
  EXPECT_EQ(aprchamp[4], std::string()) << "an empty string, not none";
}

TEST_F(AttributeWindow, NumbersOutsideTheTablesAreAskedAgain) {
  type({keys::enter, keys::up, keys::f10});  // an empty number, whatever ends it
  line("99");
  line("-1");
  // The highest number accepted; 99 and -1 on either side are refused.
  line("98");
  line("x");
  line("");
  attr_champ(1);
  EXPECT_EQ(attr[98], '1');
  EXPECT_EQ(avtchamp[98], std::string("x"));
  for (int n = 0; n < 98; ++n) EXPECT_EQ(attr[n], 0) << n;
  // These keys each follow a refusal: Enter, Up and F10 are keys 0 to 2, "99" with its Enter 3 to
  // 5, "-1" with its Enter 6 to 8.
  for (int n : {1, 2, 3, 6, 9}) {
    EXPECT_EQ(screen_at(n).cursor_row, 1) << "still on the number, key " << n;
    EXPECT_EQ(text(1, 33, 2, n), "  ") << "the refused number is gone, key " << n;
  }
}

TEST_F(AttributeWindow, UpGoesBackAStep) {
  line("5");
  type_text("a");
  // Going back to the number still stores "a" for 5 and turns its attribute on, but its
  // deactivation was never reached and stays none.
  type({keys::up});
  line("6");
  line("b");
  type({keys::up});  // from the deactivation back to the activation
  line("c");
  line("d");
  attr_champ(1);
  EXPECT_EQ(attr[5], '1');
  EXPECT_EQ(avtchamp[5], std::string("a"));
  EXPECT_EQ(attr[6], '1');
  EXPECT_EQ(avtchamp[6], std::string("c"));
  EXPECT_EQ(aprchamp[6], std::string("d"));
  EXPECT_FALSE(aprchamp[5]);
}

TEST_F(AttributeWindow, StringsTakeThirtyOneCharacters) {
  line("1");
  line(std::string(33, 'a'));
  line("");
  attr_champ(1);
  EXPECT_EQ(avtchamp[1], std::string(31, 'a'));
  // 33 characters typed for 31 places, one beep for each of the two dropped.
  EXPECT_EQ(shown_.beeps, 2);
}

}  // namespace
