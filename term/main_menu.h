#pragma once
// The main menu of the terminal edition: six steps, one per row, chosen with the arrows
// and Enter; the leave key quits from any row.
#include <functional>

/// Rows of the main menu's entries.
enum MenuRow {
  ROW_AIDE = 2,
  ROW_FORMATS,
  ROW_FICHIERS,
  ROW_PRESENTATION,
  ROW_EXECUTION,
  ROW_QUITTER
};

/// What the rows carry out. A step that is not given does nothing when chosen.
struct MenuSteps {
  std::function<void()> aide;          ///< the help pages, then MENU1
  std::function<void()> formats;       ///< choose or define the label sheet format
  std::function<void()> fichiers;      ///< input, delimiter and output
  std::function<void()> presentation;  ///< lay out the label lines
  /// The printing run, started by Execution when Formats, Files and Presentation are done.
  std::function<void()> execution;
};

/// Clears the screen and draws the main menu.
void MENU1();

/// Execution: starts the printing run when the three steps are done, then names each
/// step still missing, from row 8, column 3.
void step_execution(const MenuSteps& steps);

/// The interactive path: draws the menu and carries out the chosen steps until the user
/// quits; then clears the screen and closes the data file and the output. Returns the
/// exit status, 0.
int main_menu(const MenuSteps& steps);
