#include "term/field_list_screen.h"

#include <algorithm>
#include <cstdio>

#include "console/console_terminal.h"
#include "console/keydecoder.h"
#include "console/screen_charset.h"
#include "term/term_keys.h"
#include "term/term_screen.h"

namespace {

// This screen keeps no model of what lies under the list (the menu's remains, messages of
// earlier steps): the terminal's alternate screen keeps it, and the cursor with it.
// ESC [ ? 1049 h saves the cursor and takes the alternate screen, ESC [ ? 1049 l gives
// back the normal screen and the cursor. A signal ending the program leaves it too.
constexpr const char* take_alternate = "\x1b[?1049h";
constexpr const char* leave_alternate = "\x1b[?1049l";

constexpr const char* keys_help = " Haut Bas PgPrec PgSuiv : defiler, autre touche : retour ";

// The screen's size, at least the 80 x 24 the menus need.
console::Size screen() {
  console::Size s = console::screen_size();
  return {std::max(s.rows, 24), std::max(s.cols, 80)};
}

// A frame line: corner, text, then the edge up to the other corner, width columns in all.
std::string edge_line(char left, const std::string& text, char right, int width) {
  std::string line(1, left);
  line += "+";
  line += text;
  line.resize(static_cast<std::size_t>(width - 1), '+');
  return line + right;
}

// The text of the list's row for field number k, cut to room columns.
std::string field_row(const std::vector<std::string>& fields, int k, int room) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d  ", k);
  std::string row = number + console::visible(fields[static_cast<std::size_t>(k - 1)]);
  row.resize(static_cast<std::size_t>(room), ' ');
  return row;
}

void draw(const std::vector<std::string>& fields, int top, int page, console::Size s) {
  const int room = s.cols - 2;
  for (int r = 0; r < page; ++r) {
    const int k = top + r + 1;
    pos(r + 2, 1);
    std::string text(static_cast<std::size_t>(room), ' ');
    if (k <= static_cast<int>(fields.size()))
      text = field_row(fields, k, room);
    else if (fields.empty() && r == 0)
      text = std::string(" Pas d'enregistrement dans le fichier").substr(0, text.size());
    text.resize(static_cast<std::size_t>(room), ' ');
    out("*" + text + "*");
  }
  pos(s.rows, s.cols);  // out of the text's way
}

}  // namespace

void show_field_list(const std::vector<std::string>& fields, const char* title) {
  const console::Size s = screen();
  const int page = s.rows - 2;
  const int last_top = std::max(static_cast<int>(fields.size()) - page, 0);
  console::set_exit_bytes(leave_alternate);
  out(take_alternate);
  CLS();
  out(edge_line('!', title, '"', s.cols));
  pos(s.rows, 1);
  // The last cell written leaves the cursor there, waiting to wrap: nothing scrolls.
  out(edge_line('#', keys_help, '$', s.cols));
  int top = 0;
  for (;;) {
    draw(fields, top, page, s);
    int car = 1;
    const int key = readchar(&car);
    if (car != 0) break;
    if (key == console::ext::up)
      --top;
    else if (key == console::ext::down)
      ++top;
    else if (key == console::ext::pgup)
      top -= page;
    else if (key == console::ext::pgdn)
      top += page;
    else
      break;
    top = std::clamp(top, 0, last_top);
  }
  out(leave_alternate);
  console::set_exit_bytes("");  // none again: the normal screen is back
}
