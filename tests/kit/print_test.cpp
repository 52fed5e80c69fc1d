/*
 * Writes text through wnprintf into a small framed window and reads it back from the composed
 * screen. Output goes to the current window at its cursor, which advances, wraps and scrolls with
 * the text. The window's first cell is screen row 1, column 1, so screen positions are one more
 * than window positions.
 */
#include "kit_fixture.h"

namespace {

class PrintTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    win = wncreate(3, 5, 0x03);
    ASSERT_TRUE(wndsplay(win, WHERE{1, 0, 1, 1}, BORDER{65, 3, 0, ""}));
  }
  std::string row(int r) { return row_text(1 + r, 1, 5); }
  WINDOW* win = nullptr;
};

TEST_F(PrintTest, FormatsLikePrintf) {
  // The result counts the characters written, as printf does.
  EXPECT_EQ(wnprintf("%2d|%s", 7, "ab"), 5);
  EXPECT_EQ(row(0), " 7|ab");
}

TEST_F(PrintTest, LineEndGoesToTheStartOfTheNextRow) {
  wnprintf("ab\ncd");
  EXPECT_EQ(row(0), "ab   ");
  EXPECT_EQ(row(1), "cd   ");
  EXPECT_EQ(screen().cursor_row, 2);
  EXPECT_EQ(screen().cursor_col, 3);
}

TEST_F(PrintTest, TextWrapsAtTheRightEdge) {
  wnprintf("abcdefg");
  EXPECT_EQ(row(0), "abcde");
  EXPECT_EQ(row(1), "fg   ");
}

TEST_F(PrintTest, ScrollsWhenTextPassesTheLastRow) {
  // The fourth line pushes the first one out of the three-row window.
  wnprintf("1\n2\n3\n4");
  EXPECT_EQ(row(0), "2    ");
  EXPECT_EQ(row(1), "3    ");
  EXPECT_EQ(row(2), "4    ");
  wnprintf("\n");
  EXPECT_EQ(row(0), "3    ");
  EXPECT_EQ(row(2), "     ");
  EXPECT_EQ(screen().cursor_row, 3);  // last text row, column 0
  EXPECT_EQ(screen().cursor_col, 1);
  EXPECT_EQ(screen().at(0, 1).ch, 196);  // the frame does not move
}

TEST_F(PrintTest, WritingTheLastCellScrolls) {
  // Five characters fill the last row exactly, and the scroll comes at once, not with the next
  // character.
  wncurmov(2, 0);
  wnprintf("vwxyz");
  EXPECT_EQ(row(1), "vwxyz");
  EXPECT_EQ(row(2), "     ");
}

TEST_F(PrintTest, OutputAttributeFollowsOption20) {
  wnprintf("a");
  // The new attribute applies to b only; the a already written keeps 0x03.
  EXPECT_EQ(wnsetopt(win, 20, 0x1d), 0);
  wnprintf("b");
  EXPECT_EQ(screen().at(1, 1).attr, 0x03);
  EXPECT_EQ(screen().at(1, 2).attr, 0x1d);
  EXPECT_NE(wnsetopt(win, 21, 0x1d), 0);
  EXPECT_EQ(b_wnerr, WN_BAD_OPTION);
}

TEST_F(PrintTest, CursorMovesOnlyWithinTheWindow) {
  EXPECT_EQ(wncurmov(2, 3), 0);
  // Valid rows are 0 to 2 and columns 0 to 4. A refused move leaves the cursor where it was.
  EXPECT_NE(wncurmov(3, 0), 0);
  EXPECT_EQ(b_wnerr, WN_BAD_CURSOR);
  EXPECT_NE(wncurmov(0, 5), 0);
  EXPECT_NE(wncurmov(-1, 0), 0);
  wnprintf("x");  // still at 2, 3
  EXPECT_EQ(row(2), "   x ");
}

TEST_F(PrintTest, CarriageReturnAndBellAreNotGlyphs) {
  // The return goes back to column 0 without erasing, so X replaces just the a.
  wnprintf("abc\rX\a");
  EXPECT_EQ(row(0), "Xbc  ");
  EXPECT_EQ(shown_.beeps, 1);
}

TEST_F(PrintTest, OutputGoesToTheSelectedWindow) {
  WINDOW* other = wncreate(2, 5, 0x07);
  wndsplay(other, WHERE{1, 0, 10, 10}, BORDER{65, 3, 0, ""});
  // Displaying the other window made it current, so the first has to be selected again.
  wnselect(win);
  wnprintf("here");
  EXPECT_EQ(row(0), "here ");
  EXPECT_EQ(row_text(10, 10, 5), "     ");
}

}  // namespace
