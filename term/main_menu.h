#pragma once
// The main menu of the terminal edition: six steps, one per row, chosen with the arrows
// and Enter; the leave key quits from any row.

/// Rows of the main menu's entries.
enum MenuRow {
  ROW_AIDE = 2,
  ROW_FORMATS,
  ROW_FICHIERS,
  ROW_PRESENTATION,
  ROW_EXECUTION,
  ROW_QUITTER
};

/// Clears the screen and draws the main menu.
void MENU1();

/// Execution: starts the printing run when the three steps are done, then names each
/// step still missing, from row 8, column 3.
void step_execution();

/// The interactive path: draws the menu and carries out the chosen steps until the user
/// quits; then clears the screen and closes the data file and the output. Returns the
/// exit status, 0.
int main_menu();
