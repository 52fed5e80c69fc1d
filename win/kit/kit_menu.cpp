/*
 * Builds menus on top of the kit's windows and answers two questions for the code that reads keys:
 * which binding a key uses, and which item a move leads to. mncreate makes the window and the menu
 * together and hands the menu to the desk's list, which owns it until mndstroy; calls given a MENU
 * pointer look it up in that list before using it. Bindings name their items by index, so items
 * are only ever appended. Drawing changes the window's cells, and desk_refresh follows when the
 * window is shown.
 */
#include "win/kit/kit_menu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "win/kit/window.h"

namespace {

// The kit's own keys, bound before anything the program binds.
struct OwnKey {
  BiosKey key;
  MenuAction action;
};
namespace ext = console::ext;
// mncreate copies these into each new menu, so they start out as bindings 0 to 9. Both halves of
// the pair must match: Enter is 13 with scan code 28, not 13 alone.
constexpr OwnKey own_keys[] = {
    {{0, ext::up}, MenuAction::up},     {{0, ext::down}, MenuAction::down},
    {{0, ext::left}, MenuAction::left}, {{0, ext::right}, MenuAction::right},
    {{0, ext::home}, MenuAction::home}, {{0, ext::end}, MenuAction::end},
    {{9, 15}, MenuAction::next},        {{0, ext::shift_tab}, MenuAction::previous},
    {{13, 28}, MenuAction::choose},     {{27, 1}, MenuAction::abandon},
};

// Item indices in reading order: by row, then column.
std::vector<int> reading_order(const MENU& menu) {
  std::vector<int> order(menu.items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // mnitmkey refuses a second item on an occupied cell, so no two items compare equal and the
  // order is fully determined.
  std::sort(order.begin(), order.end(), [&menu](int a, int b) {
    const MenuItem& x = menu.items[a];
    const MenuItem& y = menu.items[b];
    return x.row != y.row ? x.row < y.row : x.col < y.col;
  });
  return order;
}

// The order must not be empty. An index that is not in it, such as -1 for no highlight, leads to
// the first item.
int step_in_order(const std::vector<int>& order, int from, int step) {
  int n = static_cast<int>(order.size());
  int at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
  if (at == n) return order.front();
  // The remainder of a negative number is negative in C++, hence the added n: with 4 items,
  // stepping back from position 0 gives -1, then 3, the last.
  return order[((at + step) % n + n) % n];
}

// Up and Down go to the nearest row above or below that holds an item, wrapping past
// the edges (rows without items are skipped), to its item closest in column.
int step_row(const MENU& menu, int from, int step) {
  const MenuItem& here = menu.items[from];
  int height = menu.win->height;
  // The last pass, k = height, comes back to the starting row, where the item itself is closest at
  // distance 0. A menu with a single occupied row therefore stays where it is.
  for (int k = 1; k <= height; ++k) {
    int row = ((here.row + step * k) % height + height) % height;
    int best = -1;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
      if (menu.items[i].row != row) continue;
      // The strict comparison lets the item added first win a tie: from column 6, items at columns
      // 2 and 10 are both 4 away.
      if (best < 0 ||
          std::abs(menu.items[i].col - here.col) < std::abs(menu.items[best].col - here.col))
        best = static_cast<int>(i);
    }
    if (best >= 0) return best;
  }
  return from;
}

int item_at(const MENU& menu, int row, int col) {
  for (std::size_t i = 0; i < menu.items.size(); ++i)
    if (menu.items[i].row == row && menu.items[i].col == col) return static_cast<int>(i);
  return -1;
}

void draw_item(MENU& menu, int index) {
  const MenuItem& item = menu.items[index];
  WINDOW& w = *menu.win;
  int attr = index == menu.high ? menu.high_attr : menu.item_attr;
  // A label is cut at the window's right edge: at column 15 of a window 20 wide, 5 characters are
  // drawn. Writing the cells directly leaves the window's cursor alone.
  int len = std::min<int>(static_cast<int>(item.label.size()), w.width - item.col);
  for (int i = 0; i < len; ++i)
    w.at(item.row, item.col + i) =
        Cell{static_cast<unsigned char>(item.label[i]), static_cast<unsigned char>(attr)};
}

}  // namespace

// Only addresses are compared; the menu itself is not read.
bool menu_alive(const MENU* menu) {
  if (!menu) return false;
  const auto& all = desk().menus;
  return std::any_of(all.begin(), all.end(), [menu](const auto& m) { return m.get() == menu; });
}

int menu_find_binding(const MENU& menu, BiosKey key) {
  int n = static_cast<int>(menu.bindings.size());
  for (int k = 1; k <= n; ++k) {
    // The search starts just after the last binding used and ends on it, so items sharing a hot
    // key take turns. If bindings 10 and 12 of 13 have the same key, successive presses use 10,
    // 12, then 10 again.
    int at = ((menu.last_binding + k) % n + n) % n;
    if (menu.bindings[at].key == key) return at;
  }
  return -1;
}

// The menu needs at least one item, and up and down also need from to be a valid index. Actions
// that are not moves return from unchanged.
int menu_move(const MENU& menu, int from, MenuAction action) {
  std::vector<int> order = reading_order(menu);
  switch (action) {
    case MenuAction::up:
      return step_row(menu, from, -1);
    case MenuAction::down:
      return step_row(menu, from, +1);
    case MenuAction::left:
    case MenuAction::previous:
      return step_in_order(order, from, -1);
    case MenuAction::right:
    case MenuAction::next:
      return step_in_order(order, from, +1);
    case MenuAction::home:
      return order.front();
    case MenuAction::end:
      return order.back();
    default:
      return from;
  }
}

void menu_draw_items(MENU& menu) {
  for (std::size_t i = 0; i < menu.items.size(); ++i) draw_item(menu, static_cast<int>(i));
}

MENU* mncreate(int height, int width, int item_attr, int high_attr, int prot_attr, int desc_attr) {
  if (height < 1 || height > SCREEN_ROWS || width < 1 || width > SCREEN_COLS)
    return wn_fail(WN_BAD_SIZE, nullptr);
  WINDOW* win = wncreate(height, width, item_attr);
  if (!win) return nullptr;
  win->of_menu = true;
  auto m = std::make_unique<MENU>();
  m->win = win;
  m->item_attr = item_attr & 0xff;
  m->high_attr = high_attr & 0xff;
  m->prot_attr = prot_attr & 0xff;
  m->desc_attr = desc_attr & 0xff;
  for (const OwnKey& k : own_keys) m->bindings.push_back(MenuBinding{k.key, k.action});
  // The pointer is taken before the move empties m. The MENU stays at the same address when the
  // list grows.
  MENU* menu = m.get();
  desk().menus.push_back(std::move(m));
  return menu;
}

MENU* mnitmkey(MENU* menu, int row, int col, int /*option*/, const char* label, const char* keys,
               int flags) {
  if (!menu_alive(menu)) return wn_fail(WN_NULL, nullptr);
  if (!label || !*label || row < 0 || row >= menu->win->height || col < 0 ||
      col >= menu->win->width || item_at(*menu, row, col) >= 0)
    return wn_fail(WN_BAD_ITEM, nullptr);
  menu->items.push_back(MenuItem{row, col, label});
  int index = static_cast<int>(menu->items.size()) - 1;
  // Each byte of keys becomes its own binding, and case counts: "a" does not bind "A". Null keys
  // bind nothing.
  for (const char* k = keys ? keys : ""; *k; ++k) {
    int ch = static_cast<unsigned char>(*k);
    menu->bindings.push_back(
        MenuBinding{bios_char_key(ch), MenuAction::hot, index, (flags & MN_BEEP) != 0});
  }
  draw_item(*menu, index);
  if (menu->win->shown) desk_refresh();
  return menu;
}

MENU* mnkey(MENU* menu, int row, int col, int ch, int scan, int action, int mode) {
  if (!menu_alive(menu)) return wn_fail(WN_NULL, nullptr);
  BiosKey key{ch, scan};
  if (mode == MN_UNBIND) {
    // This drops all bindings of the pair, the kit's own included, whatever the row, column and
    // action given. The indices after them shift, so the turn-taking starts over.
    std::erase_if(menu->bindings, [key](const MenuBinding& b) { return b.key == key; });
    menu->last_binding = -1;
    return menu;
  }
  if (mode != MN_BIND) return wn_fail(WN_BAD_MODE, nullptr);
  if (action != MN_SELECT && action != MN_SELECT_BEEP) return wn_fail(WN_BAD_ACTION, nullptr);
  int index = item_at(*menu, row, col);
  if (index < 0) return wn_fail(WN_NO_ITEM, nullptr);
  // An existing binding of the same key is kept, and the two then take turns.
  menu->bindings.push_back(MenuBinding{key, MenuAction::select, index, action == MN_SELECT_BEEP});
  return menu;
}

MENU* mndsplay(MENU* menu, const WHERE& where, const BORDER& border) {
  if (!menu_alive(menu)) return wn_fail(WN_NULL, nullptr);
  if (int err = window_show(menu->win, where, border)) return wn_fail(err, nullptr);
  menu_draw_items(*menu);
  desk_refresh();
  return menu;
}

WINDOW* mnwindow(MENU* menu) {
  if (!menu_alive(menu)) return wn_fail(WN_NULL, nullptr);
  return menu->win;
}

int mndstroy(MENU* menu) {
  if (!menu_alive(menu)) return wn_fail(WN_NULL, 1);
  // The flag is read before the window is freed, and the window is freed while the menu still
  // holds its pointer.
  bool was_shown = menu->win->shown;
  window_free(menu->win);
  std::erase_if(desk().menus, [menu](const auto& m) { return m.get() == menu; });
  if (was_shown) desk_refresh();
  return 0;
}
