/*
 * Checks line input in a small window: the text returned, the scan code of the key that ended it,
 * the cells echoed and the bells rung. A test first queues its keys, then makes the blocking-style
 * call, which takes keys until one ends the line, so the script must contain an ending key unless
 * running out is what is being tested. Results are then read from the buffer, from the composed
 * screen and from the count of beeps. The fixture's window, buffer and scan code are fresh for
 * each test, but calls within one test share them along with the cursor.
 */
#include <cstring>

#include "kit_fixture.h"

namespace {

class QueryTest : public KitTest {
 protected:
  void SetUp() override {
    // The base empties the kit, so the window has to be created after it.
    KitTest::SetUp();
    win = wncreate(3, 10, 0x03);
    ASSERT_TRUE(wndsplay(win, WHERE{1, 0, 1, 1}, BORDER{65, 3, 0, ""}));
  }
  // The window's first cell lies at screen row 1, column 1, hence the 1 + here and in the cursor
  // checks.
  std::string row(int r) { return row_text(1 + r, 1, 10); }
  WINDOW* win = nullptr;
  // Starts non-empty so that a test expecting "" proves the call wrote the terminator.
  char buf[32] = "junk";
  int scan = -1;
};

TEST_F(QueryTest, EnterEndsWithScanCode28AndTheTextEchoed) {
  type_text("abc");
  type({keys::enter});
  EXPECT_EQ(wnquery(buf, 30, &scan), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(scan, 28);
  EXPECT_EQ(row(0), "abc       ");
}

TEST_F(QueryTest, KeysWithoutCharacterEndTheLineAndGiveTheirScanCode) {
  // Each pass finds "x" still in buf from the one before; a length of 1 shows that wnquery starts
  // afresh.
  for (BiosKey end : {keys::f1, keys::f10, keys::up, keys::down, BiosKey{0, 16}}) {
    type_text("x");
    type({end});
    EXPECT_EQ(wnquery(buf, 5, &scan), 1);
    EXPECT_EQ(scan, end.scan);
    EXPECT_STREQ(buf, "x");
  }
}

TEST_F(QueryTest, AtMostSizeMinusOneCharactersAndABeepBeyond) {
  type_text("12345");
  type({keys::enter});
  // Size 5 leaves room for four characters and the terminator, so the 5 is neither stored nor
  // echoed.
  EXPECT_EQ(wnquery(buf, 5, &scan), 4);
  EXPECT_STREQ(buf, "1234");
  EXPECT_EQ(shown_.beeps, 1);
  EXPECT_EQ(row(0), "1234      ");
}

TEST_F(QueryTest, RefusedCharactersBeepAndAreNotTaken) {
  type_text("a;b;");
  type({keys::enter});
  EXPECT_EQ(wnquery_except(buf, 30, &scan, ";"), 2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(shown_.beeps, 2);
  EXPECT_EQ(row(0), "ab        ");
}

// A field of 4 cells that takes more: past them it shows the text's last 4 characters
// from its first cell, the cells after it untouched; Backspace brings back the earlier
// ones, and under 4 the field erases as any does.
TEST_F(QueryTest, AScrolledFieldShowsTheEndOfALongerText) {
  // The dots mark the cells around the field: it covers columns 1 to 4, so those at 0 and 5 must
  // survive.
  wnprintf("......");
  wncurmov(0, 1);
  buf[0] = '\0';  // it goes on with what the buffer holds, as wnquery_more does
  type_text("abcdef");
  type({keys::enter});
  EXPECT_EQ(wnquery_scrolled(buf, 30, &scan, 4), 6);
  EXPECT_STREQ(buf, "abcdef");
  EXPECT_EQ(row(0), ".cdef.    ");
  // The field starts at the cursor, so it goes back to column 1 before each further call.
  wncurmov(0, 1);
  type({keys::backspace, keys::backspace, keys::backspace, keys::enter});
  EXPECT_EQ(wnquery_scrolled(buf, 30, &scan, 4), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(row(0), ".abc .    ");
  wncurmov(0, 1);
  std::strcpy(buf, "0123456789");
  type({keys::enter});
  // Size 8 keeps "0123456", whose last four characters are "3456".
  EXPECT_EQ(wnquery_scrolled(buf, 8, &scan, 4), 7) << "a text already typed, cut to the size";
  EXPECT_EQ(row(0), ".3456.    ");
}

TEST_F(QueryTest, SizeOneTakesNothing) {
  type_text("a");
  type({keys::enter});
  EXPECT_EQ(wnquery(buf, 1, &scan), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(shown_.beeps, 1);
}

TEST_F(QueryTest, BackspaceErasesTheLastCharacter) {
  type_text("abc");
  type({keys::backspace, keys::backspace});
  type_text("X");
  type({keys::enter});
  EXPECT_EQ(wnquery(buf, 30, &scan), 2);
  EXPECT_STREQ(buf, "aX");
  EXPECT_EQ(row(0), "aX        ");
  EXPECT_EQ(screen().cursor_col, 1 + 2);
}

TEST_F(QueryTest, BackspaceOnAnEmptyLineDoesNothing) {
  // Away from column 0, a Backspace that wrongly moved the cursor left would show.
  wncurmov(1, 4);
  type({keys::backspace, keys::enter});
  EXPECT_EQ(wnquery(buf, 30, &scan), 0);
  EXPECT_EQ(screen().cursor_row, 1 + 1);
  EXPECT_EQ(screen().cursor_col, 1 + 4);
}

TEST_F(QueryTest, BackspaceFreesRoomForAnotherCharacter) {
  type_text("ab");
  type({keys::backspace});
  type_text("cd");
  type({keys::enter});
  // Size 3 holds two characters: erasing b makes room for c, then d is refused with the beep.
  EXPECT_EQ(wnquery(buf, 3, &scan), 2);
  EXPECT_STREQ(buf, "ac");
  EXPECT_EQ(shown_.beeps, 1);
}

TEST_F(QueryTest, EscapeAndTabAreTypedCharacters) {
  type({keys::escape, keys::tab, keys::enter});
  EXPECT_EQ(wnquery(buf, 30, &scan), 2);
  EXPECT_STREQ(buf, "\x1b\t");
  EXPECT_EQ(screen().at(1, 1).ch, 27);  // shown as its glyph, not acted on
  EXPECT_EQ(screen().at(1, 2).ch, 9);
}

TEST_F(QueryTest, EchoStartsAtTheCursorInTheOutputAttribute) {
  wnprintf("Name: ");
  // Set after the prompt is printed; the cell checked, screen column 7, is the J just past its six
  // characters.
  wnsetopt(win, 20, 0x1d);
  type_text("Jo");
  type({keys::enter});
  wnquery(buf, 30, &scan);
  EXPECT_EQ(row(0), "Name: Jo  ");
  EXPECT_EQ(screen().at(1, 7).attr, 0x1d);
}

TEST_F(QueryTest, EchoWrapsAndScrollsAndBackspaceFollowsIt) {
  // a and b fill columns 8 and 9 of the last row and move up to row 1 with the scroll. The first
  // Backspace erases c, the second must go back across the row edge to erase b, leaving the cursor
  // in its cell.
  wncurmov(2, 8);
  type_text("abc");  // c goes to the next row: the window scrolls
  type({keys::backspace, keys::backspace});
  type({keys::enter});
  EXPECT_EQ(wnquery(buf, 30, &scan), 1);
  EXPECT_STREQ(buf, "a");
  EXPECT_EQ(row(1), "        a ");
  EXPECT_EQ(row(2), "          ");
  EXPECT_EQ(screen().cursor_row, 1 + 1);
  EXPECT_EQ(screen().cursor_col, 1 + 9);
}

TEST_F(QueryTest, BadArgumentsAndEndOfInputFail) {
  EXPECT_EQ(wnquery(nullptr, 5, &scan), -1);
  EXPECT_EQ(b_wnerr, WN_BAD_ARGUMENT);
  EXPECT_EQ(wnquery(buf, 0, &scan), -1);
  // With no ending key the call fails, yet the text typed so far stays in the buffer, terminated.
  type_text("ab");
  EXPECT_EQ(wnquery(buf, 5, &scan), -1);  // the script runs out
  EXPECT_EQ(b_wnerr, WN_NO_INPUT);
  EXPECT_EQ(scan, 0);
  EXPECT_STREQ(buf, "ab");
}

// A line given back after something else was shown over it goes on where it stopped:
// its text is kept and shown, more is typed after it, and Backspace erases it too.
TEST_F(QueryTest, MoreGoesOnWithTheTextTypedBefore) {
  type_text("ab");
  type({BiosKey{0, 60}});
  ASSERT_EQ(wnquery(buf, 5, &scan), 2);
  EXPECT_EQ(scan, 60);
  // Back to where the line began, so the kept "ab" is shown over itself; the three Backspaces then
  // erase c and both earlier characters.
  wncurmov(0, 0);
  type_text("c");
  type({keys::backspace, keys::backspace, keys::backspace});
  type_text("xyz9");
  type({keys::enter});
  EXPECT_EQ(wnquery_more(buf, 5, &scan, ""), 4);
  EXPECT_STREQ(buf, "xyz9");
  EXPECT_EQ(row(0), "xyz9      ");
  EXPECT_EQ(shown_.beeps, 0);
  std::strcpy(buf, "123456");
  wncurmov(1, 0);
  type({keys::enter});
  EXPECT_EQ(wnquery_more(buf, 5, &scan, ""), 4) << "what the line cannot hold is cut";
  EXPECT_EQ(row(1), "1234      ");
}

TEST_F(QueryTest, KbreadGivesOneKeyOfEitherKind) {
  type({keys::down});
  type_text("q");
  int ch = -1;
  EXPECT_EQ(kbread(&ch, &scan), 0);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 80);
  EXPECT_EQ(kbread(&ch, &scan), 0);
  EXPECT_EQ(ch, 'q');
  EXPECT_EQ(kbread(&ch, &scan), -1) << "no key left";
  EXPECT_EQ(b_wnerr, WN_NO_INPUT);
}

}  // namespace
