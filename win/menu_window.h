#pragma once
// tavu's main menu: a pull-down menu in a double frame at the top left of the screen,
// and its message line.

struct MENU;

/// Menu rows of the main menu's items (row 5 holds none).
enum MainMenuRow : int {
  AIDE = 0,
  FORMAT_ROW = 1,
  FICHIERS = 2,
  PRESENTATION_ROW = 3,
  EXECUTION = 4,
  QUITTE = 6
};

/// Creates the main menu with its items, hot keys and Alt keys and shows it on device
/// dev; a failed kit call ends the program with the kit failure report. The caller keeps
/// it for the message line and destroys it at the end.
MENU* create_main_menu(int dev);

/// Writes text on the message line of menu (row 8 of its window, from column 0).
void show_message(MENU* menu, const char* text);

/// Blanks the message line of menu: 23 blanks from row 8, column 0, the end spilling onto
/// row 9 as it always has.
void clear_message(MENU* menu);
