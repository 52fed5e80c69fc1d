#pragma once
// The kit's one screen: the windows and menus alive, the order of those shown, which
// window is current and which holds the cursor, and the keyboard and display in use.

#include <memory>
#include <vector>

#include "win/kit/kit.h"
#include "win/kit/kit_keys.h"
#include "win/kit/kit_screen.h"

/// A window: its text area, cursor, output attribute, and where it is shown.
struct WINDOW {
  int height = 0;                   ///< rows of the text area
  int width = 0;                    ///< columns of the text area
  int attr = 7;                     ///< attribute it was created with
  int out_attr = 7;                 ///< attribute of later output and echo
  std::vector<Cell> text;           ///< height x width cells, row after row
  int row = 0;                      ///< cursor row in the text area
  int col = 0;                      ///< cursor column in the text area
  bool shown = false;               ///< on the screen
  bool of_menu = false;             ///< belongs to a menu, freed with it
  WINDOW* former = nullptr;         ///< current before this one was shown: current after
  WINDOW* former_holder = nullptr;  ///< held the cursor before this one was shown
  WHERE where{};                    ///< where it was last shown
  BORDER border{};                  ///< its frame when shown
  /// The cell at row, col of the text area (both in range).
  Cell& at(int r, int c) { return text[r * width + c]; }
};

/// The kit's state: every live window and menu, the screen cursor, keyboard and display.
struct Desk {
  std::vector<std::unique_ptr<WINDOW>> windows;  ///< every live window, menus' included
  std::vector<std::unique_ptr<MENU>> menus;      ///< every live menu
  std::vector<WINDOW*> stack;                    ///< shown windows, bottom to top
  WINDOW* current = nullptr;                     ///< target of output and input
  WINDOW* cursor_holder = nullptr;               ///< window showing the cursor
  bool menu_reading = false;                     ///< a menu is being read: cursor hidden
  int cursor_row = 0, cursor_col = 0;            ///< screen cursor when no window holds it
  int cursor_top = 6, cursor_bottom = 7;         ///< scan lines of the cursor
  bool cursor_hidden = false;                    ///< hidden by scpgcur
  std::unique_ptr<BiosKeySource> keys;           ///< null until first needed
  std::unique_ptr<Display> display;              ///< null until first needed
};

/// The kit's state.
Desk& desk();

/// Forgets every window and menu and puts the state back to its start; tests use it,
/// with the keyboard and display they give (the terminal is then never touched).
void desk_reset(std::unique_ptr<BiosKeySource> keys, std::unique_ptr<Display> display);

/// Whether win is a live window.
bool window_alive(const WINDOW* win);

/// The screen as the shown windows make it, bottom to top, with the cursor.
Frame desk_compose();

/// Sends the composed screen to the display (the terminal when none was given).
void desk_refresh();

/// Rings the bell on the display.
void desk_beep();

/// The next key, after bringing the screen up to date; none when input has ended.
std::optional<BiosKey> desk_key();

/// Records err as the kit's last error and returns fail, for one-line failure returns.
template <typename T>
T wn_fail(int err, T fail) {
  b_wnerr = err;
  return fail;
}
