// The help window of tavu and its pages.
#include "win/help_window.h"

#include <cstring>
#include <vector>

#include "tests/win/win_fixture.h"
#include "win/help_text.h"
#include "win/kit/kit.h"

namespace {

TEST(HelpText, ThreePagesOfTheirLengthsWithinTheWindow) {
  const std::size_t lengths[] = {23, 24, 23};
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(help_pages[p].lines.size(), lengths[p]) << p;
    for (const char* l : help_pages[p].lines)
      EXPECT_LT(std::strlen(l), 78u) << "a full row would wrap on its own: " << l;
  }
  EXPECT_FALSE(help_pages[0].last_line_end);
  EXPECT_TRUE(help_pages[1].last_line_end);
  EXPECT_TRUE(help_pages[2].last_line_end);
  EXPECT_STREQ(help_pages[2].lines[21],
               "     cha\x8cne \x85 envoyer avant la page  (ex:\\014)   ;");
}

class HelpWindow : public WinTest {
 protected:
  // The row of the help window's text area r as the screen showed it at key n.
  std::string help_row(int r, int n) { return text(1 + r, 1, 78, n); }
  static std::string padded(const char* s) {
    std::string t = s;
    t.resize(78, ' ');
    return t;
  }
};

// The help window's text as writing the pages one after the other leaves it: each page
// written over what is there, line ends going down a row and scrolling at the bottom.
class Model {
 public:
  Model() : rows_(23, std::string(78, ' ')) {}
  void home() { r_ = c_ = 0; }
  void write(const HelpPage& page) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      std::string l = page.lines[i];
      rows_[r_].replace(c_, l.size(), l);
      c_ += static_cast<int>(l.size());
      if (i + 1 < page.lines.size() || page.last_line_end) newline();
    }
  }
  const std::string& row(int r) const { return rows_[r]; }
  int cursor_row() const { return r_; }
  int cursor_col() const { return c_; }

 private:
  void newline() {
    c_ = 0;
    if (++r_ == 23) {
      rows_.erase(rows_.begin());
      rows_.push_back(std::string(78, ' '));
      r_ = 22;
    }
  }
  std::vector<std::string> rows_;
  int r_ = 0, c_ = 0;
};

TEST_F(HelpWindow, ThreePagesEachWrittenOverTheLast) {
  type({keys::enter, keys::enter, keys::enter});
  EXPECT_EQ(ecran_aide(1), 0);
  EXPECT_EQ(text(0, 0, 1, 0), "\xda");
  EXPECT_EQ(text(24, 79, 1, 0), "\xd9") << "the whole screen";
  EXPECT_NE(text(0, 0, 80, 0).find(" Tavu.          Aide interactive "), std::string::npos);
  Model m;
  for (int page = 0; page < 3; ++page) {
    if (page == 1) m.home();
    m.write(help_pages[page]);
    for (int r = 0; r < 23; ++r) EXPECT_EQ(help_row(r, page), m.row(r)) << page << " " << r;
    EXPECT_EQ(screen_at(page).cursor_row, 1 + m.cursor_row()) << page;
    EXPECT_EQ(screen_at(page).cursor_col, 1 + m.cursor_col()) << page;
  }
  // The third page ends on the window's last rows.
  EXPECT_EQ(help_row(21, 2), padded(help_pages[2].lines[22]));
  EXPECT_EQ(text(1, 1, 78), std::string(78, ' ')) << "the window is gone";
}

TEST_F(HelpWindow, EveryKeyWithoutCharacterTurnsOnePage) {
  type({keys::up, keys::f1, keys::f10});
  ecran_aide(1);
  EXPECT_EQ(keys_left(), 0u);
  EXPECT_EQ(keys_asked(), 3);
}

TEST_F(HelpWindow, TypedCharactersAreEchoedAndThirtyBeeps) {
  type({keys::enter, keys::enter, keys::escape});
  type_text(std::string(29, 'a'));
  type({keys::backspace, keys::enter});
  ecran_aide(1);
  EXPECT_EQ(shown_.beeps, 1) << "the thirtieth character";
  const int after_backspace = 2 + 31;
  EXPECT_EQ(text(23, 1, 30, after_backspace), "\x1b" + std::string(27, 'a') + "  ")
      << "Escape is a character; Backspace erased the last one";
}

}  // namespace
