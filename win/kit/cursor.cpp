// The screen cursor: where it is when no window holds it, its shape and visibility.

#include "win/kit/desk.h"

int sccurst(int* row, int* col, int* top, int* bottom) {
  const Desk& d = desk();
  Frame f = desk_compose();
  if (row) *row = f.cursor_row;
  if (col) *col = f.cursor_col;
  if (top) *top = d.cursor_top;
  if (bottom) *bottom = d.cursor_bottom;
  return d.cursor_hidden ? 1 : 0;
}

int sccurset(int row, int col) {
  if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return 1;
  Desk& d = desk();
  d.cursor_row = row;
  d.cursor_col = col;
  if (d.display) desk_refresh();  // before anything is shown the terminal is left alone
  return 0;
}

int scpgcur(int hidden, int top, int bottom, int /*options*/) {
  Desk& d = desk();
  d.cursor_hidden = hidden != 0;
  d.cursor_top = top;
  d.cursor_bottom = bottom;
  if (d.display) desk_refresh();
  return 0;
}

int screlease() {
  Desk& d = desk();
  if (d.display) d.display->release();
  return 0;
}

int scredraw() {
  Desk& d = desk();
  if (!d.display) return 0;  // nothing drawn yet: nothing to draw again
  d.display->forget();
  desk_refresh();
  return 0;
}
