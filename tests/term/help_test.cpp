// The help pages of tavuunx, in a real terminal.
#include "term/help.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

const std::string kTop = "!+++++ Tavu. V3.00    Aide interactive     ++++++++++++++++++++++++\"";
const std::string kBottom = "#" + std::string(66, '+') + "$";

// Row r (2 to 23) of a page as the box shows it.
std::string inner(int page, int r) {
  std::string text = help_pages[page][r - 2];
  return "*" + text + std::string(66 - text.size(), ' ') + "*";
}

// Waits until page (0 to 3) stands whole in the box.
testing::AssertionResult page_shown(TerminalSession& t, int page) {
  return t.wait_until(
      [&] {
        for (int r = 2; r <= 23; ++r)
          if (t.text_at(r, 1, 68) != inner(page, r)) return false;
        return t.text_at(24, 1, 68) == kBottom && t.text_at(1, 1, 68) == kTop;
      },
      "help page " + std::to_string(page + 1));
}

TEST(HelpPages, EveryLineFitsTheBox) {
  for (int p = 0; p < HELP_PAGES; ++p)
    for (int k = 0; k < HELP_LINES; ++k) EXPECT_LE(std::strlen(help_pages[p][k]), 66u) << p << k;
  EXPECT_STREQ(help_pages[2][19], "      chaine a envoyer avant la page  (ex:\\012)   ;");
  EXPECT_STREQ(help_pages[3][4],
               " -d <deplacement avant de traiter le tout premier enregistrement>");
}

TEST(HelpPages, FourPagesEachTurnedByOneKeyThenTheMenu) {
  // Enter, an arrow, F1, Escape: each turns one page; the leave key turns the last one
  // and does not leave before.
  const char* const turns[][4] = {{"Enter", "Up", "F1", "Esc"}, {"Down", "F10", "Esc", "F10"}};
  for (const auto& keys : turns) {
    Folder dir;
    TerminalSession t(TAVUUNX_PATH, in(dir));
    ASSERT_TRUE(choose(t, FORMATS, AIDE));
    for (int page = 0; page < HELP_PAGES; ++page) {
      ASSERT_TRUE(page_shown(t, page));
      ASSERT_TRUE(cursor_at(t, 24, 69));
      t.press(keys[page]);
    }
    ASSERT_TRUE(menu_at(t, FORMATS));
    EXPECT_EQ(t.row(1), "!+++++++++++++++++++++\"");
    EXPECT_EQ(t.row(10), "");
    EXPECT_EQ(t.row(24), "");
    EXPECT_TRUE(t.running());
  }
}

TEST(HelpPages, APrintableKeyIsEchoedAfterTheBottomLineAndDoesNotTurnThePage) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, AIDE));
  ASSERT_TRUE(page_shown(t, 0));
  ASSERT_TRUE(type_at(t, 24, 69, "a"));
  EXPECT_EQ(t.text_at(24, 69, 1), "a");
  t.send("b");  // the room is one character
  ASSERT_TRUE(t.wait_for_bells(1));
  t.press("DEL");
  ASSERT_TRUE(cursor_at(t, 24, 69));
  EXPECT_EQ(t.text_at(24, 69, 1), " ");
  EXPECT_TRUE(page_shown(t, 0));
  t.press("Enter");
  ASSERT_TRUE(page_shown(t, 1));
  t.press("Enter");
  // Page 3 has room for two.
  ASSERT_TRUE(page_shown(t, 2));
  ASSERT_TRUE(type_at(t, 24, 69, "xy"));
  t.send("z");
  ASSERT_TRUE(t.wait_for_bells(2));
  t.press("Enter");
  ASSERT_TRUE(page_shown(t, 3));
  t.press("Enter");
  ASSERT_TRUE(menu_at(t, FORMATS));
}

TEST(HelpPages, TheBoxCoversTheMenuWithoutClearingTheScreen) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, AIDE));
  ASSERT_TRUE(page_shown(t, 0));
  const std::string out = t.output();
  const std::size_t help = out.find("Aide interactive");
  ASSERT_NE(help, std::string::npos);
  // Since the menu was drawn, the only clear is MENU1's, after the last page.
  EXPECT_EQ(out.find("\x1b[2J", out.rfind("#+++++++++++++++++++++$", help)), std::string::npos);
}

}  // namespace
