// Line input in a window: typed characters echoed at the cursor, Backspace, and the
// keys that end a line; and one key read on its own.

#include <algorithm>
#include <cstring>
#include <vector>

#include "win/kit/output.h"

namespace {

constexpr int backspace = 8;
constexpr int enter = 13;

struct Spot {
  int row, col;
};

// Backspace puts the cursor back where the erased character was echoed and blanks it,
// even when the echo had scrolled the window since (a character scrolled out of the
// window is only dropped from the buffer).
void erase_last(WINDOW& win, std::vector<Spot>& spots) {
  Spot s = spots.back();
  spots.pop_back();
  if (s.row < 0) {
    win.row = 0;
    win.col = 0;
    return;
  }
  win.row = s.row;
  win.col = s.col;
  win.at(s.row, s.col) = Cell{' ', static_cast<unsigned char>(win.out_attr)};
}

void echo(WINDOW& win, std::vector<Spot>& spots, unsigned char ch) {
  Spot at{win.row, win.col};
  spots.push_back(at);
  window_glyph(win, ch);
  if (at.row == win.height - 1 && at.col == win.width - 1)
    for (Spot& s : spots) --s.row;  // the last cell was written: the window scrolled
}

// A field holding more characters than its columns shows the last of them from its first
// cell (start), the cursor after them. Its cells are those that the first columns
// characters were echoed into, so that going back under columns goes on as it was.
void show_tail(WINDOW& win, Spot start, const char* buffer, int len, int columns) {
  win.row = start.row;
  win.col = start.col;
  for (int k = len - columns; k < len; ++k)
    window_glyph(win, static_cast<unsigned char>(buffer[k]));
}

int query(char* buffer, int size, int* scan, const char* refused, int columns) {
  if (!buffer || size < 1) return wn_fail(WN_BAD_ARGUMENT, -1);
  WINDOW* win = desk().current;
  if (!win) return wn_fail(WN_NO_CURRENT, -1);
  std::vector<Spot> spots;
  const Spot start{win->row, win->col};
  int len = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(size - 1)));
  buffer[len] = '\0';
  // Echoed again where it was first echoed, so that Backspace knows where each one lies.
  for (int k = 0; k < std::min(len, columns); ++k)
    echo(*win, spots, static_cast<unsigned char>(buffer[k]));
  if (len > columns) show_tail(*win, start, buffer, len, columns);
  for (;;) {
    if (win->shown) desk_refresh();
    std::optional<BiosKey> key = desk_key();
    if (!key) {
      if (scan) *scan = 0;
      return wn_fail(WN_NO_INPUT, -1);
    }
    if (key->ch == enter || key->ch == 0) {
      if (scan) *scan = key->scan;
      return len;
    }
    if (key->ch == backspace) {
      if (len > columns) {
        buffer[--len] = '\0';
        show_tail(*win, start, buffer, len, columns);
      } else if (len > 0) {
        buffer[--len] = '\0';
        erase_last(*win, spots);
      }
      continue;
    }
    if (len >= size - 1 || (refused && std::strchr(refused, key->ch))) {
      desk_beep();
      continue;
    }
    buffer[len++] = static_cast<char>(key->ch);
    buffer[len] = '\0';
    if (len > columns)
      show_tail(*win, start, buffer, len, columns);
    else
      echo(*win, spots, static_cast<unsigned char>(key->ch));
  }
}

}  // namespace

int wnquery(char* buffer, int size, int* scan) {
  return wnquery_except(buffer, size, scan, "");
}

int wnquery_except(char* buffer, int size, int* scan, const char* refused) {
  if (buffer) buffer[0] = '\0';
  return wnquery_more(buffer, size, scan, refused);
}

int wnquery_more(char* buffer, int size, int* scan, const char* refused) {
  return query(buffer, size, scan, refused, std::max(size - 1, 0));
}

int wnquery_scrolled(char* buffer, int size, int* scan, int columns) {
  return query(buffer, size, scan, "", std::max(columns, 0));
}

int kbread(int* ch, int* scan) {
  std::optional<BiosKey> key = desk_key();
  if (!key) return wn_fail(WN_NO_INPUT, -1);
  if (ch) *ch = key->ch;
  if (scan) *scan = key->scan;
  return 0;
}
