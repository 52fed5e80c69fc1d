#pragma once
// The colours and frames that every window of tavu is drawn with (PC attributes:
// background x 16 + foreground).

constexpr int ATTR_WINDOW = 3;        ///< cyan on black: forms, frames
constexpr int ATTR_TITLE = 112;       ///< black on light grey: window titles, highlight
constexpr int ATTR_HELP = 7;          ///< light grey on black: the help text
constexpr int ATTR_ITEM = 31;         ///< bright white on blue: menu items
constexpr int ATTR_PROTECTED = 18;    ///< menu items that cannot be chosen
constexpr int ATTR_DESCRIPTION = 29;  ///< menu descriptions
constexpr int ATTR_MESSAGE = 29;      ///< light magenta on blue: output in a menu window

constexpr int STYLE_SINGLE = 65;              ///< single line, top title centred
constexpr int STYLE_DOUBLE = 80;              ///< double line, top title centred
constexpr int STYLE_SINGLE_TWO_TITLES = 577;  ///< single line, titles top and bottom
