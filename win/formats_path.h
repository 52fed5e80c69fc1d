#pragma once
// tavu keeps its formats file beside itself, wherever it was started from.
#include <string>
#include <string_view>

extern std::string drive;  ///< drive of the program's path (always empty on this system)
extern std::string path;   ///< folder of the program's path, with its final "/"
extern std::string file;   ///< the program's name without its extension
extern std::string ext;    ///< the program's extension, with its ".", or empty

/// Splits program (a path to the program) into drive, path, file and ext.
void split_program_path(std::string_view program);

/// The path of the program being run: the system's own record of it (/proc/self/exe),
/// else argv0 when it names a folder, else a bare name in the current folder.
std::string program_path(const char* argv0);

/// Splits the program's path, puts "formats" and ".txt" in place of its name and
/// extension, and joins the parts again into format_name (engine/formats.h).
void build_format_name(const char* argv0);
