/*
 * Writes text into a window's cells at its cursor, with wnprintf formatting the whole text first
 * and passing it on byte by byte. Each step leaves the cursor inside the window, wrapping or
 * scrolling at once when it would leave, so the next write needs no check.
 */
#include "win/kit/output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

void next_row(WINDOW& win) {
  win.col = 0;
  if (win.row + 1 < win.height) {
    ++win.row;
  } else {
    window_scroll(win);
  }
}

}  // namespace

void window_scroll(WINDOW& win) {
  // Moving forward is sound although the ranges overlap, because the destination starts before the
  // source.
  std::move(win.text.begin() + win.width, win.text.end(), win.text.begin());
  std::fill(win.text.end() - win.width, win.text.end(),
            Cell{' ', static_cast<unsigned char>(win.attr)});
}

void window_put(WINDOW& win, unsigned char ch) {
  switch (ch) {
    case '\n':
      next_row(win);
      return;
    case '\r':
      win.col = 0;
      return;
    case '\a':
      desk_beep();
      return;
    default:
      window_glyph(win, ch);
      return;
  }
}

void window_glyph(WINDOW& win, unsigned char ch) {
  win.at(win.row, win.col) = Cell{ch, static_cast<unsigned char>(win.out_attr)};
  // Filling the bottom right cell scrolls immediately, without waiting for another character.
  if (++win.col == win.width) next_row(win);
}

int wncurmov(int row, int col) {
  WINDOW* win = desk().current;
  if (!win) return wn_fail(WN_NO_CURRENT, 1);
  if (row < 0 || row >= win->height || col < 0 || col >= win->width)
    return wn_fail(WN_BAD_CURSOR, 1);
  win->row = row;
  win->col = col;
  if (win->shown && desk().cursor_holder == win) desk_refresh();
  return 0;
}

int wnprintf(const char* format, ...) {
  WINDOW* win = desk().current;
  if (!win) return wn_fail(WN_NO_CURRENT, -1);
  if (!format) return wn_fail(WN_BAD_FORMAT, -1);
  va_list args, again;
  va_start(args, format);
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  int len = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (len < 0) {
    va_end(again);
    return wn_fail(WN_BAD_FORMAT, -1);
  }
  std::vector<char> text(static_cast<std::size_t>(len) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  // Going by length rather than a terminator also writes a zero byte produced by %c.
  for (int i = 0; i < len; ++i) window_put(*win, static_cast<unsigned char>(text[i]));
  if (win->shown) desk_refresh();
  return len;
}
