// Reading a choice from a shown menu: the highlight moved by the kit's keys, the hot
// keys and the program's bindings, until an item is chosen or Escape abandons.

#include "win/kit/kit_menu.h"
#include "win/kit/window.h"

namespace {

enum class Outcome { going, chosen, abandoned };

int first_item_at(const MENU& menu, int row, int col) {
  for (std::size_t i = 0; i < menu.items.size(); ++i)
    if (menu.items[i].row == row && menu.items[i].col == col) return static_cast<int>(i);
  return menu_move(menu, 0, MenuAction::home);
}

void set_highlight(MENU& menu, int item) {
  menu.high = item;
  menu_draw_items(menu);
}

Outcome apply(MENU& menu, const MenuBinding& b) {
  if (b.beep) desk_beep();
  switch (b.action) {
    case MenuAction::choose:
      return Outcome::chosen;
    case MenuAction::abandon:
      return Outcome::abandoned;
    case MenuAction::hot:
      set_highlight(menu, b.item);
      return Outcome::going;
    case MenuAction::select:
      set_highlight(menu, b.item);
      return Outcome::chosen;
    default:
      set_highlight(menu, menu_move(menu, menu.high, b.action));
      return Outcome::going;
  }
}

// Reads keys until a choice or an abandon; none when the input ended.
std::optional<BiosKey> read_choice(MENU& menu, Outcome& outcome) {
  for (;;) {
    std::optional<BiosKey> key = desk_key();
    if (!key) return std::nullopt;
    int at = menu_find_binding(menu, *key);
    if (at < 0) continue;  // an unbound key does nothing
    menu.last_binding = at;
    outcome = apply(menu, menu.bindings[at]);
    if (outcome != Outcome::going) return key;
  }
}

void give(int* place, int value) {
  if (place) *place = value;
}

}  // namespace

int mnread(MENU* menu, int row, int col, int* prow, int* pcol, int* pch, int* pscan, int option) {
  if (!menu_alive(menu)) return wn_fail(WN_NULL, -1);
  if (option != MN_KEEP && option != MN_REMOVE_DESTROY) return wn_fail(WN_BAD_OPTION, -1);
  if (!menu->win->shown) return wn_fail(WN_NOT_SHOWN, -1);
  if (menu->items.empty()) return wn_fail(WN_NO_ITEM, -1);
  set_highlight(*menu, first_item_at(*menu, row, col));
  Desk& d = desk();
  d.menu_reading = true;
  Outcome outcome = Outcome::going;
  std::optional<BiosKey> key = read_choice(*menu, outcome);
  d.menu_reading = false;
  if (!key) {
    desk_refresh();
    return wn_fail(WN_NO_INPUT, -1);
  }
  const MenuItem& item = menu->items[menu->high];
  give(prow, item.row);
  give(pcol, item.col);
  give(pch, key->ch);
  give(pscan, key->scan);
  if (option == MN_REMOVE_DESTROY) {
    mndstroy(menu);
  } else {
    desk_refresh();
  }
  return outcome == Outcome::chosen ? 0 : 1;
}
