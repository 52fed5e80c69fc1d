#include "win/kit/render.h"

namespace {

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI has them the other way.
int ansi_colour(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

std::string colour_sgr(int attr) {
  int fg = attr & 15, bg = (attr >> 4) & 15;
  // Bright colours use the aixterm codes 90-97 and 100-107; the PC blink bit of the
  // background shows as a bright background, as on adapters set for 16 backgrounds.
  int fg_code = (fg & 8 ? 90 : 30) + ansi_colour(fg & 7);
  int bg_code = (bg & 8 ? 100 : 40) + ansi_colour(bg & 7);
  return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(bg_code) + "m";
}

// A monochrome adapter knew bright, underline (foreground blue on black) and reverse
// (light background, dark foreground).
std::string mono_sgr(int attr) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  std::string s = "\x1b[0";
  if (fg & 8) s += ";1";
  if (bg == 0 && (fg & 7) == 1) s += ";4";
  if (bg != 0 && (fg & 7) == 0) s += ";7";
  return s + "m";
}

void move_to(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace

std::string attr_sgr(int attr, bool colour) {
  return colour ? colour_sgr(attr) : mono_sgr(attr);
}

const std::string& glyph_bytes(unsigned char ch, const console::ScreenCharset& charset) {
  static const std::string blank = " ";
  return ch == 0 ? blank : charset.glyph(ch);
}

std::string render(const Frame* shown, const Frame& next, const RenderTarget& target) {
  std::string cells;
  int rows = target.rows < SCREEN_ROWS ? target.rows : SCREEN_ROWS;
  int cols = target.cols < SCREEN_COLS ? target.cols : SCREEN_COLS;
  int at_row = -1, at_col = -1, attr = -1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = next.at(r, c);
      if (shown && shown->at(r, c) == cell) continue;
      if (r != at_row || c != at_col) move_to(cells, r, c);
      if (cell.attr != attr) cells += attr_sgr(attr = cell.attr, target.colour);
      cells += glyph_bytes(cell.ch, *target.charset);
      at_row = r;
      at_col = c + 1;
    }
  bool moved =
      !shown || shown->cursor_row != next.cursor_row || shown->cursor_col != next.cursor_col;
  bool visibility = !shown || shown->cursor_shown != next.cursor_shown;
  if (cells.empty() && !visibility && (!moved || !next.cursor_shown)) return {};
  std::string out;
  if (!shown) out += "\x1b[0m\x1b[H\x1b[2J";  // reset colours, home, erase the display
  // The cursor is hidden while cells are written, so it never flickers across the screen.
  if (!cells.empty() || !next.cursor_shown) out += "\x1b[?25l";
  out += cells;
  if (next.cursor_row < rows && next.cursor_col < cols)
    move_to(out, next.cursor_row, next.cursor_col);
  if (next.cursor_shown) out += "\x1b[?25h";
  return out;
}
