#pragma once
// The Formats step of tavuunx: the chooser of the formats loaded from formats.txt, and
// the form that defines a new format in the working slot and may add it to the file.

/// The formats chooser: loads the formats stream (which must be open), lists the creation
/// entry and the loaded formats from row 4 and returns the entry chosen with Enter: 0 for
/// "Creation d'un nouveau format", k for the k-th loaded format, -1 for the leave key.
int mn_format();

/// The new-format form, rows 6 to 21: the fields typed go into slot 0, then the formats
/// file is rewritten and slot 0 appended on a yes. Returns 0 once the last field is
/// passed, -1 when the user leaves (slot 0 keeps what was stored before).
int wn_format_crea();

/// The main menu's Formats step: the chooser (or "Pas de formats dans formats.txt ..."),
/// the form when creation was chosen, then the menu again. Left with the leave key, the
/// job keeps the format it had.
void step_formats();
