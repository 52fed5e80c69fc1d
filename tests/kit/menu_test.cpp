/*
 * Runs menus against scripted keys and checks the chosen item, the returned key, the bells and the
 * composed screen. Keys are queued first, then mnread consumes them until one chooses, abandons or
 * the script runs out. Items must exist before choosing keys are bound to them, and the menu must
 * be displayed before it is read. Option 4 leaves the menu on screen for further reads, while
 * option 3 removes and frees it, so its handle is dead afterwards.
 */
#include "kit_fixture.h"

namespace {

// The windowed program's main menu: seven rows, row 5 without an item.
class MainMenuTest : public KitTest {
 protected:
  // The base SetUp comes first because it resets the desk that the new menu is created on. Items
  // precede the Alt keys, since mnkey refuses a choosing action where no item exists.
  void SetUp() override {
    KitTest::SetUp();
    menu = mncreate(10, 20, 31, 112, 18, 29);
    ASSERT_TRUE(menu);
    struct Item {
      int row;
      const char* label;
      const char* keys;
      int flags;
    };
    // The keys string lists both cases of the hot letter, so matching does not depend on Shift.
    // The 32 on the last item makes its hot keys beep.
    for (Item i : {Item{0, "Aide        ", "Aa", 0}, Item{1, "Format      ", "Ff", 0},
                   Item{2, "fIchiers    ", "Ii", 0}, Item{3, "Pr\x82sentation", "Pp", 0},
                   Item{4,
                        "Ex\x82"
                        "cution   ",
                        "Ee", 0},
                   Item{6, "Quitte      ", "QqXx", 32}})
      ASSERT_TRUE(mnitmkey(menu, i.row, 1, 0, i.label, i.keys, i.flags));
    // These are the French Alt scan codes: 16 for A, 33 for F, 23 for I, 25 for P and 18 for E.
    // Action 25 chooses the item at once and silently.
    for (auto [row, scan] : {std::pair{0, 16}, {1, 33}, {2, 23}, {3, 25}, {4, 18}})
      ASSERT_TRUE(mnkey(menu, row, 1, 0, scan, 25, 0));
    // Alt+Q (30) and Alt+X (45) choose the same item. Action 57 is 25 plus the beep value 32.
    ASSERT_TRUE(mnkey(menu, 6, 1, 0, 30, 57, 0));
    ASSERT_TRUE(mnkey(menu, 6, 1, 0, 45, 57, 0));
    // Action 0 with mode 2 takes away Escape's usual effect of abandoning the menu. It is accepted
    // at column 0 although the items are in column 1.
    ASSERT_TRUE(mnkey(menu, 0, 0, 27, 1, 0, 2));
    // The place is that of the first text cell, so the frame occupies screen row 0 and column 0,
    // and menu cell (r, c) appears at screen (r + 1, c + 1).
    ASSERT_TRUE(mndsplay(menu, WHERE{1, 0, 1, 1}, BORDER{80, 3, 0, "Tavu. V2.08", 3}));
  }
  // Reads from row, column 1 and returns the chosen row (-1 when mnread failed).
  int read_from(int row, int option = 4) {
    // Starting from -1 keeps a failed read distinct from a choice of row 0. The raw status stays
    // in result for tests that need it.
    int r = -1, c = -1;
    result = mnread(menu, row, 1, &r, &c, &ch, &scan, option);
    return result == 0 ? r : -1;
  }
  MENU* menu = nullptr;
  int result = -2, ch = -1, scan = -1;
};

TEST_F(MainMenuTest, EnterChoosesTheStartItem) {
  type({keys::enter});
  EXPECT_EQ(read_from(1), 1);
  EXPECT_EQ(ch, 13);
  EXPECT_EQ(scan, 28);
}

TEST_F(MainMenuTest, DownSkipsTheEmptyRowAndWraps) {
  // From row 4 the next item is row 6, as row 5 has none. The same gap is jumped on the way up in
  // the last case.
  type({keys::down, keys::enter});
  EXPECT_EQ(read_from(4), 6);
  type({keys::down, keys::enter});
  EXPECT_EQ(read_from(6), 0);
  type({keys::up, keys::enter});
  EXPECT_EQ(read_from(0), 6);
  type({keys::up, keys::enter});
  EXPECT_EQ(read_from(6), 4);
}

TEST_F(MainMenuTest, KitKeysMove) {
  struct Case {
    int from;
    BiosKey key;
    int to;
  };
  // With a single column of items, Right and Left act like Down and Up, and Tab and Shift+Tab do
  // too, wrapping at the ends.
  for (Case c : {Case{2, keys::home, 0}, Case{2, keys::end, 6}, Case{6, keys::tab, 0},
                 Case{0, keys::shift_tab, 6}, Case{1, keys::right, 2}, Case{1, keys::left, 0},
                 Case{4, keys::tab, 6}}) {
    type({c.key, keys::enter});
    EXPECT_EQ(read_from(c.from), c.to) << c.from << " " << c.key.scan;
  }
}

TEST_F(MainMenuTest, HotKeyMovesTheHighlightWithoutChoosing) {
  // The f lights row 1 and Down then goes to row 2. A result of 2 shows that the hot key moved the
  // highlight but did not end the read.
  type_text("f");
  type({keys::down, keys::enter});
  EXPECT_EQ(read_from(0), 2);
  type_text("E");
  type({keys::enter});
  EXPECT_EQ(read_from(0), 4);
  EXPECT_EQ(shown_.beeps, 0);
}

TEST_F(MainMenuTest, BeepingHotKeysBeep) {
  // The q goes from row 0 to row 6 with one bell, and Up then crosses the empty row to 4.
  type_text("q");
  type({keys::up, keys::enter});
  EXPECT_EQ(read_from(0), 4);
  EXPECT_EQ(shown_.beeps, 1);
}

TEST_F(MainMenuTest, AltKeysChooseAtOnce) {
  // No Enter follows, so if the Alt key did not choose by itself the script would run out and
  // read_from would return -1.
  type({BiosKey{0, 16}});  // Alt+A on a French keyboard
  EXPECT_EQ(read_from(1), 0);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 16);
  EXPECT_EQ(shown_.beeps, 0);
  type({BiosKey{0, 45}});  // Alt+X: Quit, with a beep
  EXPECT_EQ(read_from(1), 6);
  // The bell count runs on over the reads of one test: the silent Alt+A left 0, Alt+X makes it 1
  // and Alt+Q makes it 2.
  EXPECT_EQ(shown_.beeps, 1);
  type({BiosKey{0, 30}});
  EXPECT_EQ(read_from(1), 6);
  EXPECT_EQ(shown_.beeps, 2);
}

TEST_F(MainMenuTest, UnboundEscapeAndUnknownKeysDoNothing) {
  // None of the first three keys is bound here, so the start row 3 is still lit when Enter
  // arrives.
  type({keys::escape, BiosKey{'z', 44}, keys::f1, keys::enter});
  EXPECT_EQ(read_from(3), 3);
  EXPECT_EQ(ch, 13);
}

TEST_F(MainMenuTest, ChoiceStaysLitWithOption4) {
  type({keys::down, keys::enter});
  EXPECT_EQ(read_from(1), 2);
  Frame f = screen();
  EXPECT_EQ(f.at(3, 2), (Cell{'f', 112}));  // row 2 of the menu at screen row 3
  // The label has 12 cells starting at screen column 2, so column 13 is its last, and trailing
  // blanks are lit as well.
  EXPECT_EQ(f.at(3, 13).attr, 112);
  EXPECT_EQ(f.at(2, 2), (Cell{'F', 31}));
  // Menu row 4 is screen row 5, and the accented letter is the third character of its label, hence
  // column 4.
  EXPECT_EQ(f.at(5, 4), (Cell{0x82, 31}));
  EXPECT_EQ(f.at(6, 1), (Cell{' ', 31}));  // cells without items take the item attribute
  EXPECT_EQ(f.at(0, 0).ch, 201);
  // Messages written afterwards in the menu window's output attribute.
  wnsetopt(mnwindow(menu), 20, 29);
  wncursor(mnwindow(menu));
  wncurmov(8, 0);
  wnprintf("Fichiers omis..");
  EXPECT_EQ(row_text(9, 1, 15), "Fichiers omis..");
  EXPECT_EQ(screen().at(9, 1).attr, 29);
}

TEST_F(MainMenuTest, EndOfInputFails) {
  // With nothing queued the first key request yields no key, and mnread reports failure instead of
  // waiting.
  EXPECT_EQ(read_from(1), -1);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(b_wnerr, WN_NO_INPUT);
}

TEST_F(MainMenuTest, CursorIsHiddenWhileReadingAndShownAfter) {
  EXPECT_TRUE(screen().cursor_shown);
  // A key source is called in the middle of mnread, which makes it the place to observe the screen
  // during a read. It records the cursor state before handing over Enter.
  struct Peek : BiosKeySource {
    bool* seen_hidden;
    std::optional<BiosKey> next_key() override {
      *seen_hidden = !desk_compose().cursor_shown;
      return keys::enter;
    }
  };
  bool hidden = false;
  auto peek = std::make_unique<Peek>();
  peek->seen_hidden = &hidden;
  // Replaces the scripted source that the fixture installed, so keys added with type would not be
  // used from here on.
  desk().keys = std::move(peek);
  EXPECT_EQ(read_from(1), 1);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(screen().cursor_shown);
}

using MenuTest = KitTest;

// Without the mode 2 binding, Escape ends the read with status 1. The outputs are still filled in:
// the row reached by Down and Escape's own scan code.
TEST_F(MenuTest, EscapeAbandonsWhenBound) {
  MENU* m = mncreate(2, 10, 31, 112, 18, 29);
  mnitmkey(m, 0, 1, 0, "One", "", 0);
  mnitmkey(m, 1, 1, 0, "Two", "", 0);
  mndsplay(m, WHERE{1, 0, 1, 1}, BORDER{65, 3, 0, ""});
  type({keys::down, keys::escape});
  int r = -1, c = -1, ch = -1, scan = -1;
  EXPECT_EQ(mnread(m, 0, 1, &r, &c, &ch, &scan, 4), 1);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(scan, 1);
}

TEST_F(MenuTest, Option3RemovesTheMenuAndTheFormerWindowIsCurrentAgain) {
  WINDOW* below = wncreate(10, 20, 0x1f);
  wndsplay(below, WHERE{1, 0, 1, 1}, BORDER{80, 3, 0, ""});
  // Taken before the menu exists, so the later comparison covers both the cells and the cursor.
  Frame before = screen();
  MENU* m = mncreate(2, 10, 31, 112, 18, 29);
  mnitmkey(m, 0, 1, 0, "One", "", 0);
  mnitmkey(m, 1, 1, 0, "Two", "", 0);
  mndsplay(m, WHERE{1, 0, 4, 2}, BORDER{65, 3, 0, "x", 3});
  // Up from the first of two rows wraps to the second, hence the expected row 1.
  type({keys::up, keys::enter});
  int r = -1, c = -1;
  EXPECT_EQ(mnread(m, 0, 1, &r, &c, nullptr, nullptr, 3), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(screen(), before);
  // No window is selected by hand here: the text reaches the first cell of the lower window
  // because removing the menu handed output back to it.
  wnprintf("z");
  EXPECT_EQ(screen().at(1, 1).ch, 'z');
  EXPECT_NE(mndstroy(m), 0);  // already freed
}

TEST_F(MenuTest, TheWindowCurrentBeforeTheMenuIsCurrentAfterIt) {
  WINDOW* a = wncreate(3, 10, 7);
  WINDOW* b = wncreate(3, 10, 7);
  wndsplay(a, WHERE{1, 0, 1, 1}, BORDER{65, 3, 0, ""});
  wndsplay(b, WHERE{1, 0, 1, 20}, BORDER{65, 3, 0, ""});
  // Makes the lower window current although the other was shown last, so that stacking order and
  // current window differ before the menu opens.
  wncursor(a);
  MENU* m = mncreate(1, 10, 31, 112, 18, 29);
  mnitmkey(m, 0, 0, 0, "One", "", 0);
  mndsplay(m, WHERE{1, 0, 10, 10}, BORDER{65, 3, 0, ""});
  type({keys::enter});
  // The four output pointers may be null when the caller does not want the values.
  EXPECT_EQ(mnread(m, 0, 0, nullptr, nullptr, nullptr, nullptr, 3), 0);
  wnprintf("a");
  EXPECT_EQ(screen().at(1, 1).ch, 'a');  // not in b, though b is on top
  EXPECT_EQ(screen().cursor_col, 2);
}

// Goes through the refusals one by one. b_wnerr is read straight after the failing call, as the
// next failure overwrites it.
TEST_F(MenuTest, BadCallsFail) {
  EXPECT_EQ(mncreate(0, 10, 1, 2, 3, 4), nullptr);
  EXPECT_EQ(b_wnerr, WN_BAD_SIZE);
  MENU* m = mncreate(3, 10, 1, 2, 3, 4);
  // Three rows are numbered 0 to 2, so row 3 is outside the menu.
  EXPECT_EQ(mnitmkey(m, 3, 0, 0, "x", "", 0), nullptr);
  EXPECT_EQ(b_wnerr, WN_BAD_ITEM);
  EXPECT_EQ(mnitmkey(m, 0, 0, 0, "", "", 0), nullptr);
  ASSERT_TRUE(mnitmkey(m, 0, 0, 0, "x", "", 0));
  EXPECT_EQ(mnitmkey(m, 0, 0, 0, "y", "", 0), nullptr);  // same place
  EXPECT_EQ(mnkey(m, 1, 0, 0, 16, 25, 0), nullptr);
  EXPECT_EQ(b_wnerr, WN_NO_ITEM);
  EXPECT_EQ(mnkey(m, 0, 0, 0, 16, 24, 0), nullptr);
  EXPECT_EQ(b_wnerr, WN_BAD_ACTION);
  EXPECT_EQ(mnkey(m, 0, 0, 0, 16, 25, 1), nullptr);
  EXPECT_EQ(b_wnerr, WN_BAD_MODE);
  // The menu has an item but has not been displayed yet, which is reported before anything is
  // read.
  EXPECT_EQ(mnread(m, 0, 0, nullptr, nullptr, nullptr, nullptr, 4), -1);
  EXPECT_EQ(b_wnerr, WN_NOT_SHOWN);
  ASSERT_TRUE(mndsplay(m, WHERE{1, 0, 1, 1}, BORDER{65, 3, 0, ""}));
  EXPECT_EQ(mnread(m, 0, 0, nullptr, nullptr, nullptr, nullptr, 5), -1);
  EXPECT_EQ(b_wnerr, WN_BAD_OPTION);
  // The window belongs to its menu, so it cannot be destroyed separately; mndstroy has to be used.
  EXPECT_EQ(wndstroy(mnwindow(m)), 1);
  EXPECT_EQ(b_wnerr, WN_MENU_WINDOW);
  // Displaying a menu without items works, but reading it fails since there is nothing to light.
  MENU* empty = mncreate(3, 10, 1, 2, 3, 4);
  mndsplay(empty, WHERE{1, 0, 10, 10}, BORDER{65, 3, 0, ""});
  EXPECT_EQ(mnread(empty, 0, 0, nullptr, nullptr, nullptr, nullptr, 4), -1);
  EXPECT_EQ(b_wnerr, WN_NO_ITEM);
  EXPECT_EQ(mndstroy(m), 0);
  EXPECT_EQ(mnread(m, 0, 0, nullptr, nullptr, nullptr, nullptr, 4), -1);
  EXPECT_EQ(b_wnerr, WN_NULL);
}

// The formats chooser: a creation entry and two formats, each with the space bar as its
// hot key and then Alt+F (0/33) choosing it, bound in entry order.
class ChooserTest : public KitTest {
 protected:
  // Hands out the script, noting before each key which entry is lit.
  struct Watching : BiosKeySource {
    ChooserTest* test;
    std::optional<BiosKey> next_key() override {
      // Noted before the key is handed out, so each entry shows the effect of the keys before it,
      // and the first shows the starting highlight.
      test->lit.push_back(test->lit_row());
      if (test->keys_.empty()) return std::nullopt;
      BiosKey k = test->keys_.front();
      test->keys_.pop_front();
      return k;
    }
  };

  void SetUp() override {
    KitTest::SetUp();
    auto watching = std::make_unique<Watching>();
    // Must be set before the source is moved into the desk, since next_key reaches the script and
    // the list through this pointer.
    watching->test = this;
    desk().keys = std::move(watching);
    menu = mncreate(3, 40, 31, 112, 18, 29);
    const char* labels[] = {
        "Cr\x82"
        "ation d'un nouveau format  ",
        "Avery", "Zweckform"};
    for (int k = 0; k < 3; ++k) {
      // All entries share both keys, so the binding order is space 0, Alt+F 0, space 1, Alt+F 1,
      // space 2, Alt+F 2. The tests below depend on this interleaving.
      ASSERT_TRUE(mnitmkey(menu, k, 1, 0, labels[k], " ", 0));
      ASSERT_TRUE(mnkey(menu, k, 1, 0, 33, 25, 0));
    }
    ASSERT_TRUE(mnkey(menu, 0, 0, 27, 1, 0, 2));
    ASSERT_TRUE(mndsplay(menu, WHERE{1, 0, 4, 2},
                         BORDER{65, 3, 0,
                                "Formats pr\x82"
                                "d\x82"
                                "finis",
                                3}));
  }
  // The entry shown lit: its text starts at screen row 4 + entry, column 3.
  int lit_row() const {
    // Attribute 112 is the highlight given to mncreate. The result is -1 when no entry has it.
    for (int k = 0; k < 3; ++k)
      if (desk_compose().at(4 + k, 3).attr == 112) return k;
    return -1;
  }
  // Reads the keys in one mnread from the creation entry; the chosen entry.
  int read(std::initializer_list<BiosKey> keys) {
    type(keys);
    int r = -1;
    // Option 3 frees the menu at the end of the read, so a test can call this once.
    EXPECT_EQ(mnread(menu, 0, 1, &r, nullptr, nullptr, nullptr, 3), 0);
    return r;
  }
  MENU* menu = nullptr;
  std::vector<int> lit;  // the entry lit before each key was read
};

// The first space lands on entry 0, where the highlight already is, so it takes two to reach entry
// 1. The fourth wraps from entry 2 to 0.
TEST_F(ChooserTest, SpaceCyclesThroughTheEntriesInBindingOrder) {
  EXPECT_EQ(read({keys::space, keys::space, keys::space, keys::space, keys::enter}), 0);
  EXPECT_EQ(lit, (std::vector<int>{0, 0, 1, 2, 0}));
}

// The third space matched entry 2's binding, and the Alt+F binding that follows it in order
// belongs to the same entry.
TEST_F(ChooserTest, AltFChoosesTheEntryTheLastSpaceReached) {
  EXPECT_EQ(read({keys::space, keys::space, keys::space, BiosKey{0, 33}}), 2);
  EXPECT_NE(mndstroy(menu), 0);  // option 3 freed the chooser
}

// Down lights entry 2, yet Alt+F chooses entry 0: a kit key makes the binding search start from
// the beginning, whatever is lit.
TEST_F(ChooserTest, AltFAfterAKitKeyChoosesTheCreationEntry) {
  EXPECT_EQ(read({keys::space, keys::space, keys::down, BiosKey{0, 33}}), 0);
  EXPECT_EQ(lit, (std::vector<int>{0, 0, 1, 2}));
}

TEST_F(ChooserTest, AltFFirstChoosesTheCreationEntry) {
  EXPECT_EQ(read({BiosKey{0, 33}}), 0);
}

// The spaces reach entries 0 and 1, Down goes to 2, and the next spaces give 0 and 1 again instead
// of continuing from the lit entry.
TEST_F(ChooserTest, SpaceAfterAKitKeyStartsAgainAtTheCreationEntry) {
  EXPECT_EQ(read({keys::space, keys::space, keys::down, keys::space, keys::space, keys::enter}), 1);
  EXPECT_EQ(lit, (std::vector<int>{0, 0, 1, 2, 0, 1}));
}

TEST_F(ChooserTest, UpFromTheCreationEntryGoesToTheLastFormat) {
  EXPECT_EQ(read({keys::up, keys::enter}), 2);
}

TEST_F(ChooserTest, EscapeDoesNothing) {
  // Escape was unbound in SetUp, so the read goes on and Down followed by Enter chooses entry 1.
  EXPECT_EQ(read({keys::escape, keys::down, keys::enter}), 1);
}

}  // namespace
