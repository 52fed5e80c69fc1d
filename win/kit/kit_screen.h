#pragma once
// The 25 x 80 text screen as the kit composes it: one CP437 byte and one PC attribute
// per cell, and where the cursor is.

#include <array>

/// Rows of the text screen.
constexpr int SCREEN_ROWS = 25;
/// Columns of the text screen.
constexpr int SCREEN_COLS = 80;

/// One character cell: a CP437 byte and a PC attribute (background x 16 + foreground).
struct Cell {
  unsigned char ch = ' ';  ///< the CP437 byte shown
  unsigned char attr = 7;  ///< its attribute
  bool operator==(const Cell&) const = default;
};

/// A whole screen: every cell and the cursor.
struct Frame {
  std::array<Cell, SCREEN_ROWS * SCREEN_COLS> cells{};  ///< row after row
  int cursor_row = 0;                                   ///< screen row of the cursor
  int cursor_col = 0;                                   ///< screen column of the cursor
  bool cursor_shown = false;                            ///< whether the cursor is visible
  /// The cell at row, col (both in range).
  Cell& at(int row, int col) { return cells[row * SCREEN_COLS + col]; }
  /// The cell at row, col (both in range).
  const Cell& at(int row, int col) const { return cells[row * SCREEN_COLS + col]; }
  bool operator==(const Frame&) const = default;
};
