#pragma once
// A label-sheet format derived from a template at a pitch. A page output places each
// label's text at its own corner on the sheet; a text printer has only character cells,
// so the format keeps the labels' text where cells of that pitch come nearest to it.
#include <string>
#include <vector>

#include "engine/sheets/sheet_template.h"

/// Characters per inch across and lines per inch down.
struct Pitch {
  double cpi = 10, lpi = 6;
};

/// Where one label's top-left corner lies on the paper.
struct LabelCorner {
  double x = 0, y = 0;
};

/// The labels of one sheet in the order the printing run numbers them: row by row, across
/// each row from the left. Labels that stand in no common grid (layouts of different
/// sizes) make a row each.
struct SheetGrid {
  int across = 0, down = 0;
  std::vector<LabelCorner> corners;  ///< across * down of them
};
SheetGrid sheet_grid(const SheetTemplate& t);

/// A format of the formats file for a sheet, with how far its cells stray from the sheet.
struct DerivedFormat {
  int across = 0, down = 0;           ///< labels across, rows of labels a page
  int chars = 0, lines = 0;           ///< what a label holds inside its markup margin
  int margin = 0, blanks = 0;         ///< left margin, blanks between labels side by side
  int gap_lines = 0;                  ///< empty lines after a row of labels
  int top_lines = 0;                  ///< line ends before the first row (the page's string)
  double drift_mm = 0;                ///< the largest distance of a label's text from its place
  double across_mm = 0, down_mm = 0;  ///< the largest drift across, the largest down
};

/// The format of sheet t at pitch p; row_limit is the most characters a line holds.
DerivedFormat derive_format(const SheetTemplate& t, Pitch p, int row_limit);

/// The standard pitches of text printers, 10 to 17.1 characters and 6 or 8 lines an inch.
std::vector<Pitch> standard_pitches();

/// The standard pitch at which t's format drifts least, and that drift; on a tie, the one
/// whose drift across and drift down add up to least, then the first.
struct LeastDrift {
  Pitch pitch;
  double drift_mm = 0;
};
LeastDrift least_drifting_pitch(const SheetTemplate& t, int row_limit);

/// A pitch as the names and messages show it: "10", "16.67".
std::string pitch_number(double v);
