#pragma once
// Turning a composed screen into the bytes that show it on an ANSI terminal.

#include <string>

#include "console/screen_charset.h"
#include "win/kit/kit_screen.h"

/// How the terminal shows what the renderer sends.
struct RenderTarget {
  bool colour = true;  ///< ANSI colours; otherwise bold, underline and reverse only
  /// The terminal's character set, that the cells' CP437 bytes are shown in.
  const console::ScreenCharset* charset = &console::utf8_charset();
  int rows = SCREEN_ROWS;  ///< terminal rows: cells below are not sent
  int cols = SCREEN_COLS;  ///< terminal columns: cells to the right are not sent
};

/// The SGR sequence for a PC attribute (ESC [ ... m).
std::string attr_sgr(int attr, bool colour);

/// The bytes of one cell's CP437 byte in the terminal's set (a blank for 0); never a
/// control byte sent raw.
const std::string& glyph_bytes(unsigned char ch, const console::ScreenCharset& charset);

/// The bytes that change the terminal from showing shown to showing next: the cells that
/// differ, then the cursor. With no shown screen (null), the terminal is cleared and every
/// cell is sent. Empty when nothing changed.
std::string render(const Frame* shown, const Frame& next, const RenderTarget& target);
