/*
 * Keeps the desk's windows: its windows list owns them, and those shown also stand in its stack,
 * the last on top. Showing a window records who had output and the cursor, so that hiding it can
 * hand both back. The wn calls that take a window first check that it is live; window_show,
 * window_hide and window_free leave that check and the redrawing to their caller.
 */
#include "win/kit/window.h"

#include <algorithm>

#include "win/kit/frame.h"

namespace {

bool fits_screen(const WINDOW& w, const WHERE& where, const BORDER& border) {
  // A frame takes one cell on each side: 10 rows framed at row 1 cover rows 0 to 11, while at row
  // 0 they are refused.
  int m = border_has_frame(border.style) ? 1 : 0;
  return where.row - m >= 0 && where.col - m >= 0 && where.row + w.height + m <= SCREEN_ROWS &&
         where.col + w.width + m <= SCREEN_COLS;
}

WINDOW* topmost_shown() {
  auto& stack = desk().stack;
  return stack.empty() ? nullptr : stack.back();
}

// A window taken away hands output and the cursor back to the ones that had them before
// it was shown, or to the topmost window left when those are gone.
void hand_back(WINDOW* win) {
  Desk& d = desk();
  if (d.current == win)
    d.current = win->former && win->former != win ? win->former : topmost_shown();
  if (d.cursor_holder == win)
    d.cursor_holder =
        win->former_holder && win->former_holder != win ? win->former_holder : topmost_shown();
}

// No window keeps a freed one as the one to hand back to.
void forget(WINDOW* win) {
  for (auto& w : desk().windows) {
    // Relinking can leave a window naming itself, when each was the other's former; hand_back
    // tests for that.
    if (w->former == win) w->former = win->former;
    if (w->former_holder == win) w->former_holder = win->former_holder;
  }
}

}  // namespace

void window_clear(WINDOW& win) {
  win.text.assign(static_cast<std::size_t>(win.height) * win.width,
                  Cell{' ', static_cast<unsigned char>(win.attr)});
}

int window_show(WINDOW* win, const WHERE& where, const BORDER& border) {
  if (!border_style_valid(border.style)) return WN_BAD_BORDER;
  if ((where.dev != 0 && where.dev != 1) || where.page != 0) return WN_BAD_PLACE;
  if (!fits_screen(*win, where, border)) return WN_BAD_PLACE;
  // Moving a shown window takes it off the stack first, so that it never stands there twice; the
  // checks above come before, so a refusal leaves it in place.
  if (win->shown) window_hide(win);
  Desk& d = desk();
  win->where = where;
  win->border = border;
  win->shown = true;
  d.stack.push_back(win);
  // A hidden window may already be current through wnselect; it must not record itself as its
  // former.
  if (d.current != win) win->former = d.current;
  if (d.cursor_holder != win) win->former_holder = d.cursor_holder;
  d.current = win;
  d.cursor_holder = win;
  return 0;
}

void window_hide(WINDOW* win) {
  Desk& d = desk();
  std::erase(d.stack, win);
  win->shown = false;
  hand_back(win);
}

void window_free(WINDOW* win) {
  Desk& d = desk();
  if (win->shown) window_hide(win);
  // A hidden window can still be current or hold the cursor, so both are handed back even when
  // window_hide did not run.
  hand_back(win);
  // This reads win's own former links, so it must precede the erase that destroys win.
  forget(win);
  std::erase_if(d.windows, [win](const auto& w) { return w.get() == win; });
}

WINDOW* wncreate(int height, int width, int attr) {
  if (height < 1 || height > 43 || width < 1 || width > 80) return wn_fail(WN_BAD_SIZE, nullptr);
  auto w = std::make_unique<WINDOW>();
  w->height = height;
  w->width = width;
  w->attr = attr & 0xff;
  w->out_attr = w->attr;
  window_clear(*w);
  WINDOW* win = w.get();
  desk().windows.push_back(std::move(w));
  return win;
}

WINDOW* wndsplay(WINDOW* win, const WHERE& where, const BORDER& border) {
  if (!window_alive(win)) return wn_fail(WN_NULL, nullptr);
  if (int err = window_show(win, where, border)) return wn_fail(err, nullptr);
  desk_refresh();
  return win;
}

int wnremove(WINDOW* win) {
  if (!window_alive(win)) return wn_fail(WN_NULL, 1);
  if (!win->shown) return wn_fail(WN_NOT_SHOWN, 1);
  window_hide(win);
  desk_refresh();
  return 0;
}

int wndstroy(WINDOW* win) {
  if (!window_alive(win)) return wn_fail(WN_NULL, 1);
  if (win->of_menu) return wn_fail(WN_MENU_WINDOW, 1);
  // Read now, since win is gone after window_free.
  bool was_shown = win->shown;
  window_free(win);
  if (was_shown) desk_refresh();
  return 0;
}

int wnselect(WINDOW* win) {
  if (!window_alive(win)) return wn_fail(WN_NULL, 1);
  desk().current = win;
  return 0;
}

int wncursor(WINDOW* win) {
  if (!window_alive(win)) return wn_fail(WN_NULL, 1);
  desk().current = win;
  desk().cursor_holder = win;
  if (win->shown) desk_refresh();
  return 0;
}

int wnsetopt(WINDOW* win, int option, int value) {
  if (!window_alive(win)) return wn_fail(WN_NULL, 1);
  if (option != WN_OPT_ATTR) return wn_fail(WN_BAD_OPTION, 1);
  win->out_attr = value & 0xff;
  return 0;
}
