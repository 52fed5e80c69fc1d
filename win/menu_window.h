#pragma once
// tavu's main menu: a pull-down menu in a double frame at the top left of the screen,
// and its message line.

struct MENU;
struct WINDOW;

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
/// dev; a failed kit call ends the program with the kit failure report.
MENU* create_main_menu(int dev);

/// The main menu's window: the message line and the printing run write there.
WINDOW* menu_window();

/// Forgets the main menu (after mndstroy).
void forget_main_menu();

/// Writes text on the message line (row 8 of the menu window, from column 0).
void show_message(const char* text);

/// Blanks the message line: 23 blanks from row 8, column 0, the end spilling onto row 9
/// as it always has.
void clear_message();
