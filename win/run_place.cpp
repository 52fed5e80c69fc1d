#include "win/run_place.h"

#include <algorithm>
#include <string>

#include "console/screen_charset.h"
#include "engine/core/number.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"
#include "win/query_at.h"

namespace {

constexpr int PLACE_ROW = 8;
constexpr int PLACE_COL = 1;

}  // namespace

void MenuMessagePlace::go_to(int col) const {
  WINDOW* win = mnwindow(menu_);
  wnselect(win);
  wncursor(win);
  wncurmov(PLACE_ROW, col);
}

void MenuMessagePlace::show(std::string_view text) {
  go_to(PLACE_COL);
  wnprintf("%.*s", static_cast<int>(text.size()), text.data());
}

std::optional<int16_t> MenuMessagePlace::ask_count() {
  show("Nombres :");
  // A count asked again is typed into a cleared field, not over the refused one.
  wnprintf("    ");
  go_to(PLACE_COL + 9);
  return read_int16(query(4).text);
}

void MenuMessagePlace::refuse(std::string_view text) {
  // Longer than the message line, which would scroll the menu: a window of its own, one
  // column wider than the text, since writing a window's last cell scrolls it.
  constexpr int kWidest = 76;
  const int length = std::min(static_cast<int>(text.size()), kWidest - 1);
  WINDOW* win = wncreate(1, length + 1, ATTR_WINDOW);
  if (!win) kit_failure(__LINE__);
  BORDER border{STYLE_SINGLE, ATTR_WINDOW, 0, " Ex\202cution ", ATTR_TITLE};
  if (!wndsplay(win, WHERE{dev_, 0, 13, 2}, border)) kit_failure(__LINE__);
  wncursor(win);
  wnprintf("%.*s", length, text.data());
  query(1);
  wnremove(win);
  wndstroy(win);
}

void MenuMessagePlace::pass_on(std::string_view line) {
  // The row under the count is the window's last: a text reaching its last cell would
  // scroll the menu, and one cut short would give the user a wrong job number.
  constexpr int kRoom = 18;
  if (line.size() > kRoom) return;
  WINDOW* win = mnwindow(menu_);
  wnselect(win);
  wncursor(win);
  wncurmov(PLACE_ROW + 1, PLACE_COL);
  const std::string shown = console::visible(line);
  wnprintf("%s", shown.c_str());
}

void MenuMessagePlace::output_failed(int /*err*/) {
  // The message place rather than a line below the cursor: a line end from the end of
  // the message line would scroll the menu itself.
  show("Erreur sortie ...");
}
