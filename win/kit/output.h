#pragma once
// Text written into a window at its cursor: line ends, wrapping and scrolling.

#include "win/kit/desk.h"

/// Writes one byte at win's cursor in its output attribute: "\n" starts the next row,
/// "\r" this row, "\a" beeps; other bytes are glyphs, the cursor moving on and wrapping
/// to the next row at the right edge; past the last row the text scrolls up one row.
void window_put(WINDOW& win, unsigned char ch);

/// Writes ch as a glyph at win's cursor, whatever its value, then moves the cursor on,
/// wrapping and scrolling as window_put does.
void window_glyph(WINDOW& win, unsigned char ch);

/// Moves win's text up one row; the last row becomes blank in the window's attribute.
void window_scroll(WINDOW& win);
