#pragma once
// Which PC video mode the terminal stands for.

/// Whether a terminal of this TERM shows colours; no_color is the NO_COLOR variable
/// (a user's standing request for no colours). Either may be null.
bool terminal_has_colours(const char* term, const char* no_color);

/// The video mode of a terminal: 0 when it is not one, 1 (40 columns) when smaller than
/// 25 x 80, else 3 with colours and 7 without.
int video_mode(bool is_terminal, int rows, int cols, bool colours);
