/*
 * Keeps the kit's single state and turns it into a screen. Composing paints the shown windows in
 * stack order into a fresh frame, so later ones cover earlier ones, then places the cursor.
 * Refreshing sends that frame to the display, and asking for a key refreshes first, so the user
 * sees the current state before typing.
 */
#include "win/kit/desk.h"

#include <algorithm>

#include "win/kit/frame.h"
#include "win/kit/kit_menu.h"
#include "win/kit/kit_terminal.h"

int b_wnerr = 0;

Desk& desk() {
  static Desk d;
  return d;
}

void desk_reset(std::unique_ptr<BiosKeySource> keys, std::unique_ptr<Display> display) {
  Desk& d = desk();
  d.menus.clear();
  d.windows.clear();
  d.stack.clear();
  d = Desk{};
  d.keys = std::move(keys);
  d.display = std::move(display);
  b_wnerr = 0;
}

bool window_alive(const WINDOW* win) {
  if (!win) return false;
  const auto& all = desk().windows;
  // Only addresses are compared, so a handle already freed can be tested without being read.
  return std::any_of(all.begin(), all.end(), [win](const auto& w) { return w.get() == win; });
}

namespace {

void compose_window(Frame& frame, const WINDOW& w) {
  draw_border(frame, w.where.row, w.where.col, w.height, w.width, w.border);
  for (int r = 0; r < w.height; ++r)
    for (int c = 0; c < w.width; ++c) {
      int sr = w.where.row + r, sc = w.where.col + c;
      if (sr < SCREEN_ROWS && sc < SCREEN_COLS) frame.at(sr, sc) = w.text[r * w.width + c];
    }
}

}  // namespace

Frame desk_compose() {
  const Desk& d = desk();
  Frame frame;
  for (const WINDOW* w : d.stack) compose_window(frame, *w);
  frame.cursor_row = d.cursor_row;
  frame.cursor_col = d.cursor_col;
  frame.cursor_shown = !d.cursor_hidden && !d.menu_reading;
  const WINDOW* h = d.cursor_holder;
  // A holder off the screen leaves the cursor at the desk's own position. A shown one at 5, 10
  // with its cursor at 2, 3 gives 7, 13.
  if (h && h->shown) {
    frame.cursor_row = h->where.row + h->row;
    frame.cursor_col = h->where.col + h->col;
  }
  return frame;
}

void desk_refresh() {
  Desk& d = desk();
  if (!d.display) d.display = make_terminal_display();
  d.display->show(desk_compose());
}

void desk_beep() {
  Desk& d = desk();
  if (!d.display) d.display = make_terminal_display();
  d.display->beep();
}

std::optional<BiosKey> desk_key() {
  desk_refresh();
  Desk& d = desk();
  if (!d.keys) d.keys = make_terminal_keys();
  return d.keys->next_key();
}
