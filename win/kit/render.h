#pragma once
// Turning a composed screen into the bytes that show it on an ANSI terminal.

#include <string>

#include "win/kit/kit_screen.h"

/// How the terminal shows what the renderer sends.
struct RenderTarget {
  bool colour = true;      ///< ANSI colours; otherwise bold, underline and reverse only
  bool utf8 = true;        ///< UTF-8 glyphs; otherwise printable ASCII, and CP437 bytes as they are
  int rows = SCREEN_ROWS;  ///< terminal rows: cells below are not sent
  int cols = SCREEN_COLS;  ///< terminal columns: cells to the right are not sent
};

/// The SGR sequence for a PC attribute (ESC [ ... m).
std::string attr_sgr(int attr, bool colour);

/// The bytes of one CP437 byte's glyph: UTF-8, or without it the byte itself, frame
/// lines drawn with + - = | #, control bytes as "?" (never sent raw).
std::string glyph_bytes(unsigned char ch, bool utf8);

/// The bytes that change the terminal from showing shown to showing next: the cells that
/// differ, then the cursor. With no shown screen (null), the terminal is cleared and every
/// cell is sent. Empty when nothing changed.
std::string render(const Frame* shown, const Frame& next, const RenderTarget& target);
