/*
 * Checks the frames drawn around a window's text area, cell by cell, each cell being a character
 * and its colour byte. The cases run per style create and display a window, then read the screen
 * back, so they cover placing as well as drawing. The others call draw_border on a bare Frame or
 * only test style numbers. Positions passed in are those of the text area; the frame lies one cell
 * outside it.
 */
#include "win/kit/frame.h"

#include <string>

#include "kit_fixture.h"

namespace {

struct Style {
  int style;
  unsigned char tl, tr, bl, br, h, v;
  bool bottom_title;
};

class FrameStyles : public KitTest, public ::testing::WithParamInterface<Style> {};

// A 3 x 10 text area at row 2, column 5: frame rows 1 and 5, columns 4 and 15.
TEST_P(FrameStyles, CornersEdgesAndCentredTitles) {
  const Style& s = GetParam();
  WINDOW* w = wncreate(3, 10, 0x07);
  // Both titles are passed whatever the style; only 577, which is 65 + 512, is expected to show
  // the lower one.
  ASSERT_TRUE(wndsplay(w, WHERE{1, 0, 2, 5}, BORDER{s.style, 0x03, 0, "Ab", 0x70, "Cde", 0x1e}));
  Frame f = screen();
  EXPECT_EQ(f.at(1, 4), (Cell{s.tl, 0x03}));
  EXPECT_EQ(f.at(1, 15), (Cell{s.tr, 0x03}));
  EXPECT_EQ(f.at(5, 4), (Cell{s.bl, 0x03}));
  EXPECT_EQ(f.at(5, 15), (Cell{s.br, 0x03}));
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(f.at(r, 4), (Cell{s.v, 0x03}));
    EXPECT_EQ(f.at(r, 15), (Cell{s.v, 0x03}));
  }
  // "Ab" centred over the ten columns 5-14: columns 9 and 10.
  EXPECT_EQ(f.at(1, 8), (Cell{s.h, 0x03}));
  EXPECT_EQ(f.at(1, 9), (Cell{'A', 0x70}));
  EXPECT_EQ(f.at(1, 10), (Cell{'b', 0x70}));
  EXPECT_EQ(f.at(1, 11), (Cell{s.h, 0x03}));
  // Three letters in ten columns leave seven: three go left and four right, so the title starts at
  // 5 + 3 = 8.
  if (s.bottom_title) {  // "Cde": columns 8-10
    EXPECT_EQ(f.at(5, 7), (Cell{s.h, 0x03}));
    EXPECT_EQ(f.at(5, 8), (Cell{'C', 0x1e}));
    EXPECT_EQ(f.at(5, 10), (Cell{'e', 0x1e}));
    EXPECT_EQ(f.at(5, 11), (Cell{s.h, 0x03}));
  } else {
    for (int c = 5; c <= 14; ++c) EXPECT_EQ(f.at(5, c), (Cell{s.h, 0x03})) << c;
  }
  EXPECT_EQ(f.at(0, 4), Cell{});  // nothing outside the frame
  EXPECT_EQ(f.at(6, 16), Cell{});
  EXPECT_EQ(f.at(2, 5), (Cell{' ', 0x07}));
}

INSTANTIATE_TEST_SUITE_P(Kit, FrameStyles,
                         ::testing::Values(Style{65, 218, 191, 192, 217, 196, 179, false},
                                           Style{80, 201, 187, 200, 188, 205, 186, false},
                                           Style{577, 218, 191, 192, 217, 196, 179, true}),
                         [](const auto& info) {
                           return "Style" + std::to_string(info.param.style);
                         });

using FrameTest = KitTest;

TEST_F(FrameTest, TitleLongerThanTheAreaIsCut) {
  Frame f;
  // Four columns from column 1 hold "Too " and no more; the corner at column 5 must survive.
  draw_border(f, 1, 1, 1, 4, BORDER{65, 3, 0, "Too long", 112});
  EXPECT_EQ(f.at(0, 0).ch, 218);
  EXPECT_EQ(f.at(0, 1), (Cell{'T', 112}));
  EXPECT_EQ(f.at(0, 4), (Cell{' ', 112}));
  EXPECT_EQ(f.at(0, 5).ch, 191);
}

TEST_F(FrameTest, MainMenuFrameTakesRowsZeroToElevenAndColumnsZeroToTwentyOne) {
  Frame f;
  draw_border(f, 1, 1, 10, 20, BORDER{80, 3, 0, "Tavu. V2.08", 3});
  EXPECT_EQ(f.at(0, 0).ch, 201);
  EXPECT_EQ(f.at(11, 21).ch, 188);
  std::string top;
  for (int c = 0; c < 22; ++c) top += static_cast<char>(f.at(0, c).ch);
  // Eleven letters in twenty columns leave nine, four of them on the left: 1 + 4 = 5.
  EXPECT_EQ(top.substr(5, 11), "Tavu. V2.08");
}

TEST_F(FrameTest, FillCharacterReplacesTheLines) {
  Frame f;
  draw_border(f, 1, 1, 1, 1, BORDER{65, 3, '*', ""});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r != 1 || c != 1) {
        EXPECT_EQ(f.at(r, c).ch, '*');
      }
}

TEST_F(FrameTest, StylesWithUnknownBitsOrBothLinesAreInvalid) {
  EXPECT_TRUE(border_style_valid(65));
  EXPECT_TRUE(border_style_valid(80));
  EXPECT_TRUE(border_style_valid(577));
  EXPECT_TRUE(border_style_valid(0));
  // 17 is 16 + 1, the bits that tell 80 and 65 apart, set together; 66 brings in bit 2, and -1
  // sets every bit.
  EXPECT_FALSE(border_style_valid(17));
  EXPECT_FALSE(border_style_valid(66));
  EXPECT_FALSE(border_style_valid(-1));
}

}  // namespace
