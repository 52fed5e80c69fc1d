#pragma once
// The one way tavu reads what is typed in a window: wnquery, with the kit failure
// report when the kit cannot read.
#include <string>

/// What a query read: the text typed and the scan code of the key that ended it.
struct Answer {
  std::string text;
  int scan = 0;
};

/// Reads at most length characters (0 to 79), with echo, at the current window's cursor;
/// a character of refused beeps and is not taken.
Answer query(int length, const char* refused = "");

/// Moves the current window's cursor to row, col, then reads as query does.
Answer query_at(int row, int col, int length, const char* refused = "");

/// Moves the current window's cursor to row, col and reads on after typed (empty for a new
/// line; else what an earlier query of this line read, shown again there first) at most
/// length characters in a field of columns cells, in which a longer text
/// scrolls (wnquery_scrolled).
Answer query_scrolled_at(int row, int col, int length, int columns, const std::string& typed);
