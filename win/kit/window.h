#pragma once
// Showing and hiding windows, shared by the window and menu operations.

#include "win/kit/desk.h"

/// Shows win on top at where with border, current and holding the cursor; checks the
/// place and style first. Returns 0 or an error number (nothing changed then).
int window_show(WINDOW* win, const WHERE& where, const BORDER& border);

/// Takes a shown win off the screen; current and cursor go to the topmost window left.
void window_hide(WINDOW* win);

/// Frees a live window, hiding it first.
void window_free(WINDOW* win);

/// Fills the text area with blanks in the window's attribute.
void window_clear(WINDOW& win);
