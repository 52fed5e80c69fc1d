#include "win/run_place.h"

#include <string>

#include "engine/number.h"
#include "win/kit/kit.h"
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

void MenuMessagePlace::output_failed(int /*err*/) {
  // The message place rather than a line below the cursor: a line end from the end of
  // the message line would scroll the menu itself.
  show("Erreur sortie ...");
}
