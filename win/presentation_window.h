#pragma once
// The Presentation step of tavu: what goes on each line of a label, and the printer
// attributes around a line or a field.

/// Screen labels: the text of each label line, typed in a window as large as the label
/// at row, col of device dev. Returns 1 when the user went past the last line, 0 after
/// F10 or when the label is too large to show.
int tavu_ecran(int dev, int row, int col);

/// File labels: the field numbers of each label line ("1", "3+4"), typed in a window as
/// large as the label. Returns as tavu_ecran.
int tavu_champ(int dev, int row, int col);

/// Asks for a line or field number and the printer strings that switch an attribute on
/// before it and off after it, in a window at the top left of the screen.
void attr_champ(int dev);
