#include "win/menu_window.h"

#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"

namespace {

// One item of the main menu. Alt keys are bound by the scan codes of the keys that
// carry those letters on a French keyboard (16 A, 33 F, 23 I, 25 P, 18 E, 30 Q, 45 X).
struct Item {
  int row;
  const char* label;  // 12 characters, code page 437 (\202 is e acute)
  const char* keys;
  int alt[2];  // 0 for none
};

constexpr Item items[] = {
    {AIDE, "Aide        ", "Aa", {16, 0}},
    {FORMAT_ROW, "Format      ", "Ff", {33, 0}},
    {FICHIERS, "fIchiers    ", "Ii", {23, 0}},
    {PRESENTATION_ROW, "Pr\202sentation", "Pp", {25, 0}},
    {EXECUTION, "Ex\202cution   ", "Ee", {18, 0}},
    {QUITTE, "Quitte      ", "QqXx", {30, 45}},
};

constexpr int ITEM_COL = 1;
constexpr int MESSAGE_ROW = 8;

}  // namespace

MENU* create_main_menu(int dev) {
  MENU* menu = mncreate(10, 20, ATTR_ITEM, ATTR_TITLE, ATTR_PROTECTED, ATTR_DESCRIPTION);
  if (!menu) kit_failure(__LINE__);
  for (const Item& it : items) {
    bool quit = it.row == QUITTE;
    if (!mnitmkey(menu, it.row, ITEM_COL, 0, it.label, it.keys, quit ? MN_BEEP : 0))
      kit_failure(__LINE__);
  }
  for (const Item& it : items)
    for (int scan : it.alt) {
      if (scan == 0) continue;
      int action = it.row == QUITTE ? MN_SELECT_BEEP : MN_SELECT;
      if (!mnkey(menu, it.row, ITEM_COL, 0, scan, action, MN_BIND)) kit_failure(__LINE__);
    }
  // The main menu cannot be abandoned: Escape is no key of it.
  if (!mnkey(menu, 0, 0, 27, 1, 0, MN_UNBIND)) kit_failure(__LINE__);
  wnsetopt(mnwindow(menu), WN_OPT_ATTR, ATTR_MESSAGE);
  BORDER border{STYLE_DOUBLE, ATTR_WINDOW, 0, "Tavu. V2.08", ATTR_WINDOW};
  if (!mndsplay(menu, WHERE{dev, 0, 1, 1}, border)) kit_failure(__LINE__);
  return menu;
}

void show_message(MENU* menu, const char* text) {
  wncursor(mnwindow(menu));
  wncurmov(MESSAGE_ROW, 0);
  wnprintf("%s", text);
}

void clear_message(MENU* menu) {
  show_message(menu, "                       ");
}
