#include "win/field_list_window.h"

#include <algorithm>

#include "console/keydecoder.h"
#include "console/screen_charset.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"

namespace {

// The screen's 25 rows and 80 columns, less the frame.
constexpr int MAX_ROWS = 23;
constexpr int WIDTH = 78;
// Code page 437: \030 and \031 are the arrows up and down, \202 e acute.
constexpr const char* keys_help =
    " \030 \031 PgPr\202c PgSuiv : d\202filer, autre touche : retour ";

// Writes the rows of the fields from top on. A row's last cell is never written: on the
// last row that would scroll the window.
void show_rows(const std::vector<std::string>& fields, int top, int rows) {
  const int room = WIDTH - 6;
  for (int r = 0; r < rows; ++r) {
    wncurmov(r, 0);
    const std::size_t k = static_cast<std::size_t>(top + r);
    if (k < fields.size())
      // A control byte of the data would move the cursor or ring: it shows as "?".
      wnprintf("%3zu  %-*.*s", k + 1, room, room, console::visible(fields[k]).c_str());
    else if (fields.empty() && r == 0)
      wnprintf(" %-*s", WIDTH - 2, "Pas d'enregistrement dans le fichier");
  }
  wncurmov(0, 0);
}

}  // namespace

void field_list_window(int dev, const std::vector<std::string>& fields, const char* title) {
  const int rows = std::clamp(static_cast<int>(fields.size()), 1, MAX_ROWS);
  WINDOW* win = wncreate(rows, WIDTH, ATTR_WINDOW);
  if (!win) kit_failure(__LINE__);
  BORDER border{STYLE_SINGLE_TWO_TITLES, ATTR_WINDOW, 0, title, ATTR_TITLE, keys_help, ATTR_WINDOW};
  if (!wndsplay(win, WHERE{dev, 0, 1, 1}, border)) kit_failure(__LINE__);
  wnselect(win);
  wncursor(win);
  const int last_top = std::max(static_cast<int>(fields.size()) - rows, 0);
  int top = 0;
  for (;;) {
    show_rows(fields, top, rows);
    int ch = 0, scan = 0;
    if (kbread(&ch, &scan) < 0 || ch != 0) break;
    if (scan == console::ext::up)
      --top;
    else if (scan == console::ext::down)
      ++top;
    else if (scan == console::ext::pgup)
      top -= rows;
    else if (scan == console::ext::pgdn)
      top += rows;
    else
      break;
    top = std::clamp(top, 0, last_top);
  }
  wnremove(win);
  wndstroy(win);
}
