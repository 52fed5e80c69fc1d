/*
 * Follows windows through creation, display, removal and destruction, and checks the composed
 * screen after these steps. Displayed windows are stacked, with later ones covering earlier ones.
 * One of them is current and receives output and the cursor, and when it goes away another takes
 * over. Creation checks the size alone; display checks the position, frame included. With no
 * window holding the cursor, the screen's own cursor applies.
 */
#include "kit_fixture.h"

namespace {

const BORDER single{65, 3, 0, " T ", 112};

using WindowTest = KitTest;

TEST_F(WindowTest, CreateChecksItsSizes) {
  struct Case {
    int height, width;
    bool made;
  };
  // Heights from 1 to 43 and widths from 1 to 80 are accepted, even though 43 rows do not fit this
  // screen.
  for (Case c : {Case{1, 1, true}, Case{43, 80, true}, Case{0, 10, false}, Case{44, 10, false},
                 Case{10, 0, false}, Case{10, 81, false}, Case{-1, -1, false}}) {
    b_wnerr = 0;
    WINDOW* w = wncreate(c.height, c.width, 7);
    EXPECT_EQ(w != nullptr, c.made) << c.height << "x" << c.width;
    EXPECT_EQ(b_wnerr, c.made ? 0 : WN_BAD_SIZE);
  }
}

TEST_F(WindowTest, ShowChecksThatTheFrameFitsTheScreen) {
  WINDOW* help = wncreate(23, 78, 7);
  EXPECT_EQ(wndsplay(help, WHERE{1, 0, 1, 1}, single), help);  // rows 0-24, columns 0-79
  // One row further down the bottom frame would be on row 25, past the last row 24.
  EXPECT_EQ(wndsplay(help, WHERE{1, 0, 2, 1}, single), nullptr);
  EXPECT_EQ(b_wnerr, WN_BAD_PLACE);
  // Text on row 0 would put the top frame on row -1.
  EXPECT_EQ(wndsplay(help, WHERE{1, 0, 0, 1}, single), nullptr);
  EXPECT_EQ(wndsplay(help, WHERE{1, 1, 1, 1}, single), nullptr);  // page 1
  EXPECT_EQ(wndsplay(help, WHERE{2, 0, 1, 1}, single), nullptr);  // device 2
  EXPECT_EQ(wndsplay(help, WHERE{1, 0, 1, 1}, BORDER{65 | 2, 3, 0, ""}), nullptr);
  EXPECT_EQ(b_wnerr, WN_BAD_BORDER);
  WINDOW* tall = wncreate(43, 10, 7);
  EXPECT_EQ(wndsplay(tall, WHERE{1, 0, 1, 1}, single), nullptr);
  EXPECT_EQ(b_wnerr, WN_BAD_PLACE);
  WINDOW* bare = wncreate(25, 80, 7);
  // Without a frame the text may start at row 0, column 0 and fill the screen.
  EXPECT_EQ(wndsplay(bare, WHERE{1, 0, 0, 0}, BORDER{0, 0, 0, ""}), bare);  // no frame
}

TEST_F(WindowTest, WindowShownOverAnotherAndRemovedRestoresEveryCell) {
  WINDOW* below = wncreate(10, 40, 0x1f);
  ASSERT_TRUE(wndsplay(below, WHERE{1, 0, 2, 3}, BORDER{80, 3, 0, "Below", 3}));
  // The text includes accented codes and moves the cursor, so the later comparisons cover more
  // than blank cells.
  wnprintf("line one\nline two \x82\x85");
  Frame before = screen();
  WINDOW* above = wncreate(5, 30, 0x70);
  ASSERT_TRUE(wndsplay(above, WHERE{1, 0, 6, 20}, BORDER{577, 4, 0, "Top", 112, "Bottom", 3}));
  wnprintf("covering");
  Frame covered = screen();
  EXPECT_NE(covered, before);
  EXPECT_EQ(covered.at(6, 20).ch, 'c');
  EXPECT_EQ(covered.at(6, 20).attr, 0x70);
  ASSERT_EQ(wnremove(above), 0);
  EXPECT_EQ(screen(), before);  // cells and cursor
  // A removed window keeps its contents and can be displayed again. A destroyed one cannot.
  ASSERT_TRUE(wndsplay(above, WHERE{1, 0, 6, 20}, BORDER{577, 4, 0, "Top", 112, "Bottom", 3}));
  EXPECT_EQ(screen(), covered);  // shown again with its text
  ASSERT_EQ(wndstroy(above), 0);
  EXPECT_EQ(screen(), before);
  ASSERT_EQ(wndstroy(below), 0);
  // Compares the cells alone, because the cursor is tracked separately from them.
  EXPECT_EQ(screen().cells, Frame{}.cells);
}

TEST_F(WindowTest, RemovingAWindowBeneathAnotherKeepsTheOneOnTop) {
  WINDOW* a = wncreate(5, 20, 0x17);
  WINDOW* b = wncreate(5, 20, 0x27);
  ASSERT_TRUE(wndsplay(a, WHERE{1, 0, 1, 1}, single));
  ASSERT_TRUE(wndsplay(b, WHERE{1, 0, 3, 10}, single));
  Frame both = screen();
  ASSERT_EQ(wnremove(a), 0);
  Frame after = screen();
  for (int r = 0; r < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c) {
      // The text of b covers rows 3 to 7 and columns 10 to 29, and the frame adds one cell on each
      // side.
      bool in_b = r >= 2 && r <= 8 && c >= 9 && c <= 30;  // b with its frame
      EXPECT_EQ(after.at(r, c), in_b ? both.at(r, c) : Cell{}) << r << "," << c;
    }
}

TEST_F(WindowTest, RemovingTheCurrentWindowMakesTheTopmostCurrent) {
  WINDOW* a = wncreate(5, 20, 7);
  WINDOW* b = wncreate(5, 20, 7);
  wndsplay(a, WHERE{1, 0, 1, 1}, single);
  wndsplay(b, WHERE{1, 0, 10, 1}, single);
  // The window shown last was current. After its removal, output continues in the other one
  // without a call to wnselect.
  wnremove(b);
  wnprintf("x");
  EXPECT_EQ(screen().at(1, 1).ch, 'x');
  EXPECT_EQ(screen().cursor_row, 1);
  EXPECT_EQ(screen().cursor_col, 2);
}

TEST_F(WindowTest, AFreedWindowIsSkippedWhenOutputIsHandedBack) {
  WINDOW* a = wncreate(3, 10, 7);
  WINDOW* b = wncreate(3, 10, 7);
  WINDOW* c = wncreate(3, 10, 7);
  wndsplay(a, WHERE{1, 0, 1, 1}, single);
  wndsplay(b, WHERE{1, 0, 6, 1}, single);
  wndsplay(c, WHERE{1, 0, 11, 1}, single);
  // Destroyed while the third window is still current, so when that one is removed the output must
  // pass over b and go to a.
  wndstroy(b);
  wnremove(c);
  wnprintf("a");
  EXPECT_EQ(screen().at(1, 1).ch, 'a');
  EXPECT_EQ(screen().cursor_row, 1);
}

TEST_F(WindowTest, DeadOrMissingHandlesAreRefused) {
  WINDOW* w = wncreate(3, 3, 7);
  ASSERT_EQ(wndstroy(w), 0);
  // A destroyed handle is recognised and refused with the same error as a null one.
  EXPECT_NE(wndstroy(w), 0);
  EXPECT_EQ(b_wnerr, WN_NULL);
  EXPECT_NE(wnremove(nullptr), 0);
  EXPECT_NE(wnselect(w), 0);
  EXPECT_NE(wncursor(w), 0);
  EXPECT_NE(wnsetopt(w, WN_OPT_ATTR, 7), 0);
  EXPECT_EQ(wndsplay(w, WHERE{1, 0, 1, 1}, single), nullptr);
  // Created but not displayed: the handle is valid, so the error is WN_NOT_SHOWN and not WN_NULL.
  WINDOW* hidden = wncreate(3, 3, 7);
  EXPECT_NE(wnremove(hidden), 0);
  EXPECT_EQ(b_wnerr, WN_NOT_SHOWN);
  EXPECT_EQ(wncurmov(0, 0), 1);  // nothing current yet
  EXPECT_EQ(b_wnerr, WN_NO_CURRENT);
}

TEST_F(WindowTest, CursorIsShownWhereTheHoldingWindowHasIt) {
  WINDOW* a = wncreate(5, 20, 7);
  WINDOW* b = wncreate(5, 20, 7);
  wndsplay(a, WHERE{1, 0, 1, 1}, single);
  wndsplay(b, WHERE{1, 0, 10, 30}, single);
  // Goes to the window shown last. Its text starts at row 10, column 30, so window position 2, 5
  // is screen position 12, 35.
  wncurmov(2, 5);
  EXPECT_EQ(screen().cursor_row, 12);
  EXPECT_EQ(screen().cursor_col, 35);
  EXPECT_TRUE(screen().cursor_shown);
  // Moves both the cursor and later cursor calls to the first window, where 4, 19 is the last
  // cell.
  wncursor(a);
  wncurmov(4, 19);
  EXPECT_EQ(screen().cursor_row, 5);
  EXPECT_EQ(screen().cursor_col, 20);
  // A first argument of 1 hides the cursor, and sccurst then returns 1. The values 6 and 7 come
  // back as top and bottom.
  scpgcur(1, 6, 7, 0);
  EXPECT_FALSE(screen().cursor_shown);
  int row, col, top, bottom;
  EXPECT_EQ(sccurst(&row, &col, &top, &bottom), 1);
  EXPECT_EQ(top, 6);
  EXPECT_EQ(bottom, 7);
}

TEST_F(WindowTest, ScreenCursorComesBackWhenNoWindowHoldsIt) {
  int row, col, top, bottom;
  EXPECT_EQ(sccurst(&row, &col, &top, &bottom), 0);
  // Set before a window exists, so this is the screen's own position. The window borrows the
  // cursor, and destroying it must bring back both this position and the shape 11, 12.
  EXPECT_EQ(sccurset(20, 30), 0);
  EXPECT_EQ(scpgcur(0, 11, 12, 0), 0);
  WINDOW* w = wncreate(5, 20, 7);
  wndsplay(w, WHERE{1, 0, 1, 1}, single);
  EXPECT_EQ(screen().cursor_row, 1);
  wndstroy(w);
  EXPECT_EQ(sccurst(&row, &col, &top, &bottom), 0);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(col, 30);
  EXPECT_EQ(top, 11);
  EXPECT_EQ(bottom, 12);
  EXPECT_EQ(screen().cursor_row, 20);
  EXPECT_EQ(screen().cursor_col, 30);
  // Rows end at 24, so this move is refused.
  EXPECT_EQ(sccurset(25, 0), 1);
}

}  // namespace
