#pragma once
// tavu keeps its formats file beside itself, wherever it was started from; installed, it
// reads the user's own file or the shared one.
#include <string>
#include <string_view>

extern std::string drive;  ///< drive of the program's path (always empty on this system)
extern std::string path;   ///< folder of the program's path, with its final "/"
extern std::string file;   ///< the program's name without its extension
extern std::string ext;    ///< the program's extension, with its ".", or empty

/// Splits program (a path to the program) into drive, path, file and ext.
void split_program_path(std::string_view program);

/// Sets format_name (engine/formats.h) to the first formats file that exists of: the one
/// beside the program (its path with "formats" and ".txt" in place of its name and
/// extension), the user's own, and the installed one in ../share/tavu/ from the program's
/// folder; to the one beside the program when none does. own_format_name becomes the
/// user's own file, where a new format goes when format_name may not be written.
void build_format_name(const char* argv0);
