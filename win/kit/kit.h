#pragma once
// The text-mode window and menu kit of the windowed edition: framed windows, pull-down
// menus, the cursor and the keyboard of a 25 x 80 PC text screen, drawn on a modern
// terminal.
//
// Rows and columns count from 0. A PC text attribute is background x 16 + foreground,
// colours in PC order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8-15 their bright forms); a background of 8-15 is shown bright.
// Texts are code page 437 bytes (130 is "é", 133 "à", 138 "è"; 196 and 205 draw lines).
//
// Keys are (character, scan code) pairs as the PC BIOS gave them: an ordinary key has its
// character and its US-layout scan code (Enter 13/28, Escape 27/1, Space 32/57, Tab 9/15,
// Backspace 8/14, 'a' 97/30); an extended key has character 0 (F1 0/59 ... F10 0/68,
// Up 0/72, Down 0/80, Left 0/75, Right 0/77, Home 0/71, End 0/79, PgUp 0/73, PgDn 0/81,
// Ins 0/82, Del 0/83, Shift-Tab 0/15). Alt + letter, typed as Escape then the letter,
// has character 0 and the scan code of that letter's key on a French (AZERTY) keyboard
// (Alt+A 0/16, Alt+Q 0/30, Alt+F 0/33). Escape then a digit is a function key
// (Esc 1 = F1 ... Esc 0 = F10).
//
// Every operation that fails returns its failure value (none, or nonzero) and leaves
// its error number in b_wnerr; the screen and the windows are then unchanged.
// The terminal is taken (alternate screen, raw keys) when the kit first draws or reads a
// key, and given back as found when the program ends in any way (normal end, exit, the
// ending signals; a stop gives it back and the continue takes it again); the cursor is
// then shown. When the terminal's input ends for good the program ends with status 1.
// Every drawing operation brings the terminal up to date at once (only the cells that
// changed, in one write); a resize of the terminal draws everything again.

#include <string>

struct WINDOW;
struct MENU;

/// Where a window or menu is shown: its text area's top-left cell on a device and page.
struct WHERE {
  int dev;   ///< 0 monochrome adapter, 1 colour adapter (what scmode returned)
  int page;  ///< display page: only page 0 exists
  int row;   ///< screen row of the text area's top-left cell
  int col;   ///< screen column of the text area's top-left cell
};

/// Line and title bits of BORDER::style (65 = single + top title, 80 = double + top
/// title, 577 = single + top and bottom titles).
enum : int {
  BORDER_SINGLE = 1,         ///< single-line frame
  BORDER_DOUBLE = 16,        ///< double-line frame
  BORDER_TOP_TITLE = 64,     ///< top title centred in the top edge
  BORDER_BOTTOM_TITLE = 512  ///< bottom title centred in the bottom edge
};

/// The frame drawn one cell outside a window's text area, and its titles.
struct BORDER {
  int style;             ///< BORDER_* bits: 65, 80 or 577; 0 for no frame at all
  int attr;              ///< attribute of the frame's lines
  int fill;              ///< 0 for the style's lines, else every frame cell is this byte
  std::string top;       ///< top title, shown when style has BORDER_TOP_TITLE
  int top_attr = 0;      ///< attribute of the top title
  std::string bottom{};  ///< bottom title, shown when style has BORDER_BOTTOM_TITLE
  int bottom_attr = 0;   ///< attribute of the bottom title
};

/// The kit's error numbers, left in b_wnerr by the operation that failed.
enum : int {
  WN_BAD_SIZE = 1,       ///< window height not 1-43, width not 1-80, or a menu too large
  WN_NULL = 2,           ///< no window or menu was given
  WN_BAD_PLACE = 3,      ///< window and frame do not fit the screen, or a bad device/page
  WN_BAD_BORDER = 4,     ///< unknown border style bits
  WN_NOT_SHOWN = 5,      ///< the window or menu is not on the screen
  WN_NO_CURRENT = 6,     ///< no window is current for output or input
  WN_BAD_CURSOR = 7,     ///< cursor position outside the window
  WN_BAD_ITEM = 8,       ///< item outside the menu, over another item, or empty label
  WN_NO_ITEM = 9,        ///< no item at that place, or a menu without items
  WN_BAD_ACTION = 10,    ///< key action other than 25 or 57
  WN_BAD_MODE = 11,      ///< key mode other than 0 (bind) or 2 (unbind)
  WN_BAD_OPTION = 12,    ///< unknown option of mnread or wnsetopt
  WN_BAD_ARGUMENT = 13,  ///< a missing buffer or a size below 1
  WN_NO_INPUT = 14,      ///< the keyboard has no more keys (input closed)
  WN_BAD_FORMAT = 15,    ///< wnprintf could not format its text
  WN_MENU_WINDOW = 16    ///< a menu's window is freed with mndstroy, not wndstroy
};

/// The last error number of the kit (see WN_*); 0 until an operation fails.
extern int b_wnerr;

/// Reads the video mode: 3 (80-column colour) when the terminal has at least 25 rows
/// and 80 columns and shows colours, 7 (80-column monochrome) when it has no colours,
/// 1 (40 columns) when it is smaller, 0 when standard input or output is not a terminal.
/// Fills mode, columns (80, or 40 for modes 0 and 1) and page (0); any may be null.
/// Returns the device: 1 colour adapter, 0 monochrome. Draws nothing.
int scmode(int* mode, int* columns, int* page);

/// Fills the screen cursor's row, column and top and bottom scan lines (any may be
/// null); returns 1 when the cursor is hidden, else 0. At start it is at 0, 0, lines
/// 6 and 7, visible.
int sccurst(int* row, int* col, int* top, int* bottom);

/// Moves the screen cursor to row, col (0-24, 0-79); returns 0, or 1 out of range.
int sccurset(int row, int col);

/// Sets the cursor's visibility (hidden 1 hides it) and scan lines; the last argument
/// is 0. Returns 0. The scan lines are kept (sccurst returns them) but not sent to the
/// terminal, whose own cursor shape is left as the user set it.
int scpgcur(int hidden, int top, int bottom, int options);

/// Gives the terminal back as it was found (the user's screen, keys as before) until
/// the kit next draws or reads a key, which takes it again and draws the whole screen.
/// Call it before writing to standard error what must stay in sight after the program
/// ends, such as the report of a failed kit call: text written while the kit holds the
/// terminal goes to its own screen, which vanishes at the end. Returns 0.
int screlease();

/// Draws the whole screen again on the terminal, every cell, for when something other
/// than the kit wrote to it while the kit held it (reports written to standard error
/// over the windows). Returns 0.
int scredraw();

/// Creates a blank window of height 1-43 rows and width 1-80 columns, filled with
/// blanks in attribute attr, its cursor at 0, 0 and its output attribute attr.
/// Not shown yet. Returns the window, or null (WN_BAD_SIZE).
WINDOW* wncreate(int height, int width, int attr);

/// Shows the window on top of the screen with its text area at where.row, where.col
/// and its frame one cell outside; it becomes current for output and holds the cursor.
/// A window already shown moves to the new place, on top. Frame and area must fit the
/// 25 x 80 screen, where.page must be 0 and where.dev 0 or 1. Returns the window, or
/// null (WN_NULL, WN_BAD_PLACE, WN_BAD_BORDER).
WINDOW* wndsplay(WINDOW* win, const WHERE& where, const BORDER& border);

/// Takes the window off the screen; what lay beneath shows again. It keeps its text
/// and can be shown again. If it was current (or held the cursor), the window that was
/// current (held the cursor) when it was shown is so again, or else the topmost window
/// still shown. Returns 0, or nonzero (WN_NULL, WN_NOT_SHOWN).
int wnremove(WINDOW* win);

/// Removes the window if shown, then frees it; the handle is dead afterwards.
/// Returns 0, or nonzero (WN_NULL, WN_MENU_WINDOW).
int wndstroy(WINDOW* win);

/// Makes the window current: wncurmov, wnprintf and wnquery act on it. Returns 0, or
/// nonzero (WN_NULL).
int wnselect(WINDOW* win);

/// Gives the window the screen cursor, shown at its own cursor position whenever the
/// window is on the screen; it also becomes current. Returns 0, or nonzero (WN_NULL).
int wncursor(WINDOW* win);

/// Moves the current window's cursor to row, col of its text area. Returns 0, or
/// nonzero when out of range (WN_BAD_CURSOR; the cursor stays) or no window is current.
int wncurmov(int row, int col);

/// printf-style text at the current window's cursor, in its output attribute: "\n"
/// goes to the start of the next row, "\r" to the start of this row, "\a" beeps; any
/// other byte is a CP437 glyph. Writing the last column moves on to the next row; going
/// past the last row scrolls the window up one row, the new last row blank.
/// Returns the number of bytes formatted, or -1 (WN_NO_CURRENT, WN_BAD_FORMAT).
int wnprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Reads a line at the current window's cursor, with echo: at most size - 1 characters
/// (one more beeps and is not taken), Backspace (8/14) erases the last one. Ends on
/// Enter (13) or on a key without character (arrows, F1-F10, Alt keys...); every other
/// key (Escape and Tab included) is a character. Leaves the text, zero-terminated, in
/// buffer and the ending key's scan code in *scan (28 Enter, 59 F1, 68 F10, 72 Up).
/// Returns the number of characters, or -1 (WN_BAD_ARGUMENT, WN_NO_CURRENT,
/// WN_NO_INPUT; the buffer then holds what was typed and *scan is 0).
int wnquery(char* buffer, int size, int* scan);
/// wnquery, except that a character of refused beeps and is not taken, as one past the
/// end does.
int wnquery_except(char* buffer, int size, int* scan, const char* refused);
/// wnquery_except going on with the text buffer already holds (what an earlier query of
/// this line read, cut to size - 1): it is echoed again from the cursor, then more keys
/// are read after it, Backspace erasing it too. Returns as wnquery does.
int wnquery_more(char* buffer, int size, int* scan, const char* refused);
/// wnquery_more for a field of `columns` cells that may hold more characters (size - 1):
/// past them it shows the last `columns` characters of its text, the cursor after them, so
/// that the text scrolls inside the field and the cells around it stay as they are.
int wnquery_scrolled(char* buffer, int size, int* scan, int columns);

/// Waits for one key, after bringing the screen up to date: its character (0 for a key
/// without one) and scan code in the places given (either may be null). Returns 0, or
/// -1 when the input has ended (WN_NO_INPUT).
int kbread(int* ch, int* scan);

/// Option numbers of wnsetopt.
enum : int { WN_OPT_ATTR = 20 };

/// Sets an option of the window: option 20 (WN_OPT_ATTR) makes value the attribute of
/// later output and echo. Returns 0, or nonzero (WN_NULL, WN_BAD_OPTION).
int wnsetopt(WINDOW* win, int option, int value);

/// Option bits of stpcvt.
enum : int { STP_CLEAN = 132 };

/// Cleans a text in place; with 132 (STP_CLEAN) control characters are removed, then
/// trailing blanks. Other option values leave the text as it is. Returns text.
char* stpcvt(char* text, int options);

/// BiosKey actions and modes of mnkey.
enum : int {
  MN_SELECT = 25,       ///< go to the item and choose it at once
  MN_SELECT_BEEP = 57,  ///< the same, with a beep
  MN_BIND = 0,          ///< mode: add the binding
  MN_UNBIND = 2         ///< mode: remove every binding of that key
};

/// Item flags of mnitmkey.
enum : int { MN_BEEP = 32 };

/// mnread options.
enum : int {
  MN_REMOVE_DESTROY = 3,  ///< take the menu off the screen and free it once read
  MN_KEEP = 4             ///< leave the menu shown, the chosen item lit
};

/// Creates a menu of height 1-25 rows and width 1-80 columns: a window filled with
/// blanks in item_attr, with the item, highlight, protected-item and description
/// attributes. Its keys are, in this order: Up, Down, Left, Right, Home, End, Tab,
/// Shift-Tab (moving the highlight between items, wrapping), Enter (choosing) and
/// Escape (abandoning). Returns the menu, or null (WN_BAD_SIZE).
MENU* mncreate(int height, int width, int item_attr, int high_attr, int prot_attr, int desc_attr);

/// Adds an item: label drawn at row, col of the menu (clipped at its right edge);
/// option is 0. Each character of keys, with its US-layout scan code ('a' and 'A' 30,
/// ' ' 57), is bound after the bindings made so far and moves the highlight to the item;
/// flags 32 (MN_BEEP) makes those keys beep too. Returns the menu, or null (WN_NULL,
/// WN_BAD_ITEM).
MENU* mnitmkey(MENU* menu, int row, int col, int option, const char* label, const char* keys,
               int flags);

/// Binds (mode 0) the key ch/scan, after the bindings made so far, to the item at
/// row, col with action 25 (choose it) or 57 (choose it with a beep); or unbinds
/// (mode 2) every binding of that key, the kit's own included (Escape 27/1 then no
/// longer abandons); row, col and action are then not used. Keys match by character
/// and scan code. Returns the menu, or null (WN_NULL, WN_NO_ITEM, WN_BAD_ACTION,
/// WN_BAD_MODE).
///
/// A key with several bindings cycles: each press uses the first binding of that key
/// that comes after the binding used last, in the order made (the kit's own keys
/// first), wrapping at the end.
MENU* mnkey(MENU* menu, int row, int col, int ch, int scan, int action, int mode);

/// Shows the menu's window (as wndsplay) with its items; it becomes current and holds
/// the cursor. Returns the menu, or null (as wndsplay).
MENU* mndsplay(MENU* menu, const WHERE& where, const BORDER& border);

/// Lets the user choose an item of the shown menu, the highlight starting on the item
/// at row, col (the first item when there is none there). Leaves the chosen item's row
/// and column and the last key's character and scan code in the places given (any
/// may be null). Option 4 (MN_KEEP) leaves the menu shown with the choice lit; option 3
/// (MN_REMOVE_DESTROY) removes and frees it, making the former window current again
/// (as wnremove does).
/// Returns 0 when an item was chosen, 1 when Escape abandoned (the places hold the
/// highlighted item), -1 on failure (WN_NULL, WN_NOT_SHOWN, WN_NO_ITEM, WN_BAD_OPTION,
/// WN_NO_INPUT).
int mnread(MENU* menu, int row, int col, int* prow, int* pcol, int* pch, int* pscan, int option);

/// The window of the menu, for wnsetopt, wncursor, wncurmov and wnprintf on it.
WINDOW* mnwindow(MENU* menu);

/// Removes the menu if shown (what lay beneath shows again), then frees it.
/// Returns 0, or nonzero (WN_NULL).
int mndstroy(MENU* menu);
