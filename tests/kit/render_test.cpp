/*
 * Checks how a composed frame becomes terminal output. Attributes turn into colour sequences,
 * character codes into bytes of the terminal's character set, and render joins both with cursor
 * moves. Given a previous frame it sends just the differences; given none it clears the screen and
 * sends everything. Expected strings are exact, so the order of the sequences matters.
 */
#include "win/kit/render.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderTest, ColoursSwapRedAndBlueAndShowBrightForms) {
  struct Case {
    int attr;
    std::string sgr;
  };
  // The low digit is the foreground and the high one the background. In 0x1f, foreground 15 is
  // bright white (97) and background 1 is blue (44), since terminals number blue 4 and red 1. In
  // 0x9e the high bit gives the bright background 104.
  for (const Case& c :
       {Case{0x07, "\x1b[0;37;40m"}, Case{0x1f, "\x1b[0;97;44m"}, Case{0x70, "\x1b[0;30;47m"},
        Case{0x03, "\x1b[0;36;40m"}, Case{0x04, "\x1b[0;31;40m"}, Case{0x41, "\x1b[0;34;41m"},
        Case{0x1d, "\x1b[0;95;44m"}, Case{0x12, "\x1b[0;32;44m"}, Case{0x9e, "\x1b[0;93;104m"},
        Case{0x06, "\x1b[0;33;40m"}}) {
    EXPECT_EQ(attr_sgr(c.attr, true), c.sgr) << c.attr;
  }
}

TEST(RenderTest, MonochromeUsesBoldUnderlineAndReverse) {
  // Without colours, the bright bit becomes bold, foreground 1 becomes underline and 0x70 becomes
  // reverse.
  EXPECT_EQ(attr_sgr(0x07, false), "\x1b[0m");
  EXPECT_EQ(attr_sgr(0x0f, false), "\x1b[0;1m");
  EXPECT_EQ(attr_sgr(0x01, false), "\x1b[0;4m");
  EXPECT_EQ(attr_sgr(0x70, false), "\x1b[0;7m");
}

TEST(RenderTest, GlyphsInTheTerminalsSetAndNeverRawControlBytes) {
  const console::ScreenCharset& utf8 = console::utf8_charset();
  const console::ScreenCharset latin1("ISO-8859-1");
  EXPECT_EQ(glyph_bytes(201, utf8), "\u2554");
  EXPECT_EQ(glyph_bytes(196, utf8), "\u2500");
  EXPECT_EQ(glyph_bytes(130, utf8), "\u00e9");
  EXPECT_EQ(glyph_bytes(138, utf8), "\u00e8");
  // Code 27 is drawn as its arrow glyph. Sending the raw byte would start an escape sequence.
  EXPECT_EQ(glyph_bytes(27, utf8), "\u2190");
  EXPECT_EQ(glyph_bytes('A', utf8), "A");
  EXPECT_EQ(glyph_bytes(0, utf8), " ");
  EXPECT_EQ(glyph_bytes(0, latin1), " ");
  // Latin-1 has no arrow, so a replacement is sent instead of the control byte.
  EXPECT_EQ(glyph_bytes(27, latin1), "?");
  EXPECT_EQ(glyph_bytes(127, latin1), "?");
  // e acute and a grave of code page 437 are C1 controls as bytes of an 8-bit terminal.
  EXPECT_EQ(glyph_bytes(130, latin1), "\xe9");
  EXPECT_EQ(glyph_bytes(0x85, latin1), "\xe0");
}

TEST(RenderTest, FramesWithoutUtf8AreDrawnInAscii) {
  const console::ScreenCharset ascii("ANSI_X3.4-1968");
  std::string frame;
  for (unsigned char ch : {201, 205, 187, 186, 200, 188, 218, 196, 191, 179, 192, 217, 219})
    frame += glyph_bytes(ch, ascii);
  // Double and single corners become plus signs, horizontals = or -, verticals |, and the full
  // block #. The accented e loses its accent.
  EXPECT_EQ(frame, "+=+|+++-+|++#");
  EXPECT_EQ(glyph_bytes('A', ascii), "A");
  EXPECT_EQ(glyph_bytes(130, ascii), "e");
}

TEST(RenderTest, FirstScreenIsClearedAndSentWhole) {
  Frame f;
  f.at(0, 0) = Cell{'A', 0x1f};
  f.cursor_shown = true;
  std::string out = render(nullptr, f, RenderTarget{});
  // The sequence resets attributes, goes home and clears, and must come at the very start.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("\x1b[1;1H\x1b[0;97;44mA\x1b[0;37;40m "), std::string::npos);
  std::size_t blanks = 0;
  for (char c : out) blanks += c == ' ';
  // All 2000 cells are sent, blanks included, except that one holds the A.
  EXPECT_EQ(blanks, 25u * 80 - 1);
  // Two sequences of six characters each end the output: the cursor is placed first and then
  // shown.
  EXPECT_EQ(out.substr(out.size() - 12), "\x1b[1;1H\x1b[?25h");
}

TEST(RenderTest, OnlyChangedCellsAreSent) {
  Frame a;
  Frame b = a;
  EXPECT_EQ(render(&a, b, RenderTarget{}), "");
  // Neighbouring changes with the same attribute share one cursor move and one colour sequence.
  // Terminal positions count from 1, so row 3, column 10 is sent as 4;11.
  b.at(3, 10) = Cell{'x', 0x07};
  b.at(3, 11) = Cell{'y', 0x07};
  b.at(20, 79) = Cell{205, 0x03};
  EXPECT_EQ(render(&a, b, RenderTarget{}),
            "\x1b[?25l\x1b[4;11H\x1b[0;37;40mxy\x1b[21;80H\x1b[0;36;40m\u2550\x1b[1;1H");
}

TEST(RenderTest, CursorMovesAndVisibilityChangesAlone) {
  Frame a;
  a.cursor_shown = true;
  Frame b = a;
  // With no cell changed, only the cursor is sent. When it is to be hidden, as in the second half,
  // that comes before the move.
  b.cursor_row = 5;
  b.cursor_col = 7;
  EXPECT_EQ(render(&a, b, RenderTarget{}), "\x1b[6;8H\x1b[?25h");
  Frame c = b;
  c.cursor_shown = false;
  EXPECT_EQ(render(&b, c, RenderTarget{}), "\x1b[?25l\x1b[6;8H");
}

TEST(RenderTest, CellsBeyondASmallerTerminalAreNotSent) {
  Frame a;
  Frame b = a;
  // The target has 24 rows and 79 columns, so row 24 and column 79 are just outside. The cursor on
  // row 24 is not sent either.
  b.at(24, 0) = Cell{'x', 7};
  b.at(0, 79) = Cell{'y', 7};
  b.cursor_row = 24;
  EXPECT_EQ(render(&a, b, RenderTarget{true, &console::utf8_charset(), 24, 79}), "");
}

}  // namespace
