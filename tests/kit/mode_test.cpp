/*
 * Checks how the video mode follows from terminal, size and colour support, and how colour support
 * follows from the terminal type and a second setting.
 */
#include "win/kit/mode.h"

#include <gtest/gtest.h>

namespace {

TEST(ModeTest, EightyColumnModesNeedAFullTerminal) {
  struct Case {
    bool tty;
    int rows, cols;
    bool colours;
    int mode;
  };
  // 25 rows and 80 columns are the smallest full size. One row or column less gives mode 1 with or
  // without colours, and without a terminal the mode is 0 at full size too.
  for (Case c :
       {Case{true, 25, 80, true, 3}, Case{true, 50, 132, true, 3}, Case{true, 25, 80, false, 7},
        Case{true, 24, 80, true, 1}, Case{true, 25, 79, true, 1}, Case{true, 24, 80, false, 1},
        Case{false, 25, 80, true, 0}, Case{true, 0, 0, true, 1}}) {
    EXPECT_EQ(video_mode(c.tty, c.rows, c.cols, c.colours), c.mode)
        << c.tty << " " << c.rows << "x" << c.cols << " " << c.colours;
  }
}

TEST(ModeTest, ColoursByTerminalType) {
  // A non-empty second argument turns colours off, while null or empty leaves the decision to the
  // type.
  EXPECT_TRUE(terminal_has_colours("xterm-256color", nullptr));
  EXPECT_TRUE(terminal_has_colours("linux", ""));
  EXPECT_TRUE(terminal_has_colours("screen", nullptr));
  EXPECT_FALSE(terminal_has_colours("xterm", "1"));
  EXPECT_FALSE(terminal_has_colours("dumb", nullptr));
  EXPECT_FALSE(terminal_has_colours("vt100", nullptr));
  EXPECT_FALSE(terminal_has_colours(nullptr, nullptr));
  EXPECT_FALSE(terminal_has_colours("", nullptr));
}

}  // namespace
