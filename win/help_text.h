#pragma once
// The three pages of tavu's help, in code page 437.
#include <span>

/// One page of the help: its lines, each followed by a line end unless the page says
/// its last one has none.
struct HelpPage {
  std::span<const char* const> lines;  ///< the lines, blanks at either end included
  bool last_line_end;                  ///< whether the last line is followed by a line end
};

/// The pages, in the order they are shown.
extern const HelpPage help_pages[3];
