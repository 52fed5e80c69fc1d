#pragma once
// The help pages of tavuunx: four pages in one framed box of 68 columns by 24 rows.

/// Lines of text on one help page.
inline constexpr int HELP_LINES = 22;
/// Pages of help.
inline constexpr int HELP_PAGES = 4;
/// The texts of the inner lines of each page ("" is a blank line), without padding.
extern const char* const help_pages[HELP_PAGES][HELP_LINES];

/// Shows the four pages over the menu, each until a key is pressed (a printable key is
/// echoed after the bottom line and does not turn the page); returns the last key.
int ecran_aide();

/// The main menu's Aide step: the help pages, then the menu again.
void step_aide();
