#pragma once
// Menus: items laid out in a window, a highlight moved by keys, and key bindings kept
// in the order they were made.

#include <string>
#include <vector>

#include "win/kit/desk.h"

/// What a bound key does in a menu.
enum class MenuAction {
  up,
  down,
  left,
  right,
  home,
  end,
  next,
  previous,  ///< the kit's moves
  choose,    ///< Enter: choose the highlighted item
  abandon,   ///< Escape: leave without a choice
  hot,       ///< move the highlight to the item
  select     ///< move to the item and choose it
};

/// One item of a menu: its place in the menu's window and its label.
struct MenuItem {
  int row = 0;        ///< row in the menu's window
  int col = 0;        ///< column in the menu's window
  std::string label;  ///< CP437 text shown there
};

/// One key binding: the key, what it does, and for which item.
struct MenuBinding {
  BiosKey key;        ///< character and scan code matched
  MenuAction action;  ///< what it does
  int item = -1;      ///< index into MENU::items, for hot and select
  bool beep = false;  ///< rings the bell when used
};

/// A menu: its window, attributes, items and bindings.
struct MENU {
  WINDOW* win = nullptr;              ///< the window the items are drawn in
  int item_attr = 0;                  ///< attribute of items
  int high_attr = 0;                  ///< attribute of the highlighted item
  int prot_attr = 0;                  ///< attribute of protected items (none are made)
  int desc_attr = 0;                  ///< attribute of descriptions (none are made)
  std::vector<MenuItem> items;        ///< in the order added
  std::vector<MenuBinding> bindings;  ///< in the order made, the kit's own first
  int last_binding = -1;              ///< index of the binding used last, -1 for none
  int high = -1;                      ///< index of the highlighted item, -1 for none
};

/// Whether menu is a live menu.
bool menu_alive(const MENU* menu);

/// The binding that a press of key uses: the first binding of that key after the one
/// used last, wrapping; -1 when the key has no binding.
int menu_find_binding(const MENU& menu, BiosKey key);

/// The item that action moves the highlight to from item from (kit moves only).
int menu_move(const MENU& menu, int from, MenuAction action);

/// Draws every item of the menu into its window, the highlighted one lit.
void menu_draw_items(MENU& menu);
