#pragma once
// Where the labels of a label sheet lie on its page, when a sheet template says so: the
// page renderer then starts each label's text at its own corner rather than at its cells
// from the paper's corner, so that a sheet whose labels are not a whole number of
// characters and lines apart still gets every label where it is. Unset, the cells count
// from the paper's corner (plus the offset), as a text printer's do.
#include <optional>
#include <vector>

/// One label's top-left corner on the page, in PostScript points (1/72 inch) from the
/// paper's top-left corner, x to the right and y down.
struct LabelOrigin {
  double x_pt = 0;
  double y_pt = 0;
};

/// The labels of one page of a sheet template.
struct SheetPlaces {
  double paper_width_pt = 0;   ///< the sheet's width, which the page takes
  double paper_height_pt = 0;  ///< its height
  /// The corners of the labels of one page, in the order the printing run numbers them
  /// on a page: row by row, the labels across from left to right.
  std::vector<LabelOrigin> origins;
  double margin_pt = 0;  ///< from a label's corner to its first character's cell
};

/// The places of the job's sheet, if a template gave them; none for cells from the paper's
/// corner. Job-wide; reset_state clears it.
extern std::optional<SheetPlaces> sheet_places;
