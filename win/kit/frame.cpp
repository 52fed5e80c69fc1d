/*
 * Checks border styles and draws borders into a frame. The lines go one cell outside the text
 * area, and the titles are then written over the top and bottom edges, so the edges must come
 * first. Each cell passes through one bounds check, so a border partly off the screen writes
 * nothing outside the frame.
 */
#include "win/kit/frame.h"

#include <algorithm>

namespace {

// CP437 line-drawing bytes, in the order: top-left, top-right, bottom-left,
// bottom-right, horizontal, vertical.
struct Lines {
  unsigned char tl, tr, bl, br, h, v;
};
constexpr Lines single_lines{218, 191, 192, 217, 196, 179};
constexpr Lines double_lines{201, 187, 200, 188, 205, 186};

constexpr int known_bits = BORDER_SINGLE | BORDER_DOUBLE | BORDER_TOP_TITLE | BORDER_BOTTOM_TITLE;

void put(Frame& frame, int row, int col, unsigned char ch, int attr) {
  if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
  frame.at(row, col) = Cell{ch, static_cast<unsigned char>(attr)};
}

// A title sits centred over the text area's columns, cut to their number.
void put_title(Frame& frame, int row, int col, int width, const std::string& title, int attr) {
  int len = std::min<int>(static_cast<int>(title.size()), width);
  // The halving rounds down, so an odd spare column falls on the right: a title of 4 in a width of
  // 9 starts 2 columns in and leaves 3 after it.
  int start = col + (width - len) / 2;
  for (int i = 0; i < len; ++i)
    put(frame, row, start + i, static_cast<unsigned char>(title[i]), attr);
}

}  // namespace

bool border_style_valid(int style) {
  if (style & ~known_bits) return false;
  return !((style & BORDER_SINGLE) && (style & BORDER_DOUBLE));
}

bool border_has_frame(int style) {
  return (style & (BORDER_SINGLE | BORDER_DOUBLE)) != 0;
}

void draw_border(Frame& frame, int row, int col, int height, int width, const BORDER& border) {
  // Without a line bit the title bits have no effect either, as the titles are drawn further down.
  if (!border_has_frame(border.style)) return;
  Lines l = (border.style & BORDER_DOUBLE) ? double_lines : single_lines;
  if (border.fill != 0) {
    unsigned char f = static_cast<unsigned char>(border.fill);
    l = Lines{f, f, f, f, f, f};
  }
  // For an area of 3 x 10 at row 5, column 20, top is 4, bottom 8, left 19 and right 30.
  int top = row - 1, bottom = row + height, left = col - 1, right = col + width;
  put(frame, top, left, l.tl, border.attr);
  put(frame, top, right, l.tr, border.attr);
  put(frame, bottom, left, l.bl, border.attr);
  put(frame, bottom, right, l.br, border.attr);
  for (int c = col; c < right; ++c) {
    put(frame, top, c, l.h, border.attr);
    put(frame, bottom, c, l.h, border.attr);
  }
  for (int r = row; r < bottom; ++r) {
    put(frame, r, left, l.v, border.attr);
    put(frame, r, right, l.v, border.attr);
  }
  if (border.style & BORDER_TOP_TITLE)
    put_title(frame, top, col, width, border.top, border.top_attr);
  if (border.style & BORDER_BOTTOM_TITLE)
    put_title(frame, bottom, col, width, border.bottom, border.bottom_attr);
}
