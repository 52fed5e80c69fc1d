#pragma once
// The fIchiers step of tavuunx: one screen naming the input, its delimiter and the output.
#include <optional>
#include <string>

#include "engine/records/input.h"

/// The files screen, rows 5 to 9: reads the input name and hands it to open_input with the
/// layout file pathname (-f, or none), asks the delimiter for delimited records, then
/// reads the output name. Returns what open_input found. A layout too wide for the record
/// buffer ends the program, as open_input requires.
InputKind mn_fichiers(const std::optional<std::string>& pathname);

/// The main menu's fIchiers step: the files screen with formatfile, then the menu again;
/// the step is done unless the named data file could not be opened.
void step_fichiers();
