#pragma once
// The Formats step of tavu: the chooser of the formats of the formats file, and the
// form that types a new format into the working slot.

/// Loads the formats stream (when open) and lets the user choose, in a menu with its
/// text area at row, col of device dev: row 0 the creation entry, row k the k-th loaded
/// format. Leaves the chosen menu row and column (always 1) in *rrow and *rcol.
void mn_format(int dev, int row, int col, int* rrow, int* rcol);

/// The new-format form at row, col: the format typed goes into slot 0, then the formats
/// file is rewritten (slot 0 appended on "O"). Returns 1 when the user went past the
/// last field, 0 when F10 abandoned the form.
int wn_format_crea(int dev, int row, int col);
