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

// ESC [ row ; col H: the cursor to row, col (from 1), as pos writes it.
std::string at(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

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

// The rows of the fields from top on, then the cursor out of the text's way: one text,
// written at once, so that a stop cannot come between its rows.
std::string rows(const std::vector<std::string>& fields, int top, int page, console::Size s) {
  const int room = s.cols - 2;
  std::string frame;
  for (int r = 0; r < page; ++r) {
    const int k = top + r + 1;
    frame += at(r + 2, 1);
    std::string text;
    if (k <= static_cast<int>(fields.size()))
      text = field_row(fields, k, room);
    else if (fields.empty() && r == 0)
      text = std::string(" Pas d'enregistrement dans le fichier").substr(0, room);
    text.resize(static_cast<std::size_t>(room), ' ');
    frame += "*" + text + "*";
  }
  return frame + at(s.rows, s.cols);
}

}  // namespace

void show_field_list(const std::vector<std::string>& fields, const char* title) {
  const console::Size s = screen();
  const int page = s.rows - 2;
  const int last_top = std::max(static_cast<int>(fields.size()) - page, 0);
  int top = 0;
  const auto draw_all = [&] {
    // ESC [ H ESC [ 2 J clears the alternate screen, which some terminals keep. The last
    // cell of the bottom line leaves the cursor there, waiting to wrap: nothing scrolls.
    out(take_alternate + std::string("\x1b[H\x1b[2J") + edge_line('!', title, '"', s.cols) +
        at(s.rows, 1) + edge_line('#', keys_help, '$', s.cols) + rows(fields, top, page, s));
  };
  console::set_exit_bytes(leave_alternate);
  // A stop gives the user the normal screen; once continued, the list is taken again.
  console::set_repaint_hook(draw_all);
  draw_all();
  for (;;) {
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
    out(rows(fields, top, page, s));
  }
  console::set_repaint_hook({});
  out(leave_alternate);
  console::set_exit_bytes("");  // none again: the normal screen is back
}
