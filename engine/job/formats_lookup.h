#pragma once
// Where the programs find their formats file: their own place first (tavuunx the working
// folder, tavu its own folder), then the user's own file, then the one installed with
// the programs. Both programs look in this one order.
#include <string>

/// The user's own formats file: $XDG_CONFIG_HOME/tavu/formats.txt, else
/// ~/.config/tavu/formats.txt; empty when neither names a place.
std::string user_formats_file();

/// The formats file installed with the programs: share/tavu/formats.txt of the prefix
/// whose bin/ is program_folder (a folder path with its final "/").
std::string installed_formats_file(const std::string& program_folder);

/// Sets format_name (engine/job/formats.h) to the first formats file that exists of:
/// first, the user's own and the installed one beside program_folder; to first when none
/// does, so that the first format typed goes there.
void find_formats_file(const std::string& first, const std::string& program_folder);
