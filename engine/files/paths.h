#pragma once
// What a path names in the file system: the folder it lies in and its name there, the
// file it reaches through links, whether this user may write it, the folders it needs.
#include <string>

namespace textfile {

/// True when path may be written: an existing file the user may write, or a new file in
/// a folder the user may write.
bool writable(const std::string& path);

/// Makes folder and the folders above it that are missing, each for the user alone (as
/// a folder of settings is made); false (errno set) when one cannot be made.
bool make_folders(const std::string& folder);

/// The folder path lies in: "." for a bare name, "/" for a name at the root.
std::string folder_of(const std::string& path);
/// The name path has in its folder.
std::string name_of(const std::string& path);
/// The file a path names, links followed, so that every program reaching it by another
/// spelling rewrites (and locks) the same file; the path itself when it names none yet.
std::string resolved(const std::string& path);

/// The path of the program being run: the system's own record of it (/proc/self/exe),
/// else argv0 when it names a folder, else name, a bare name in the current folder.
std::string program_path(const char* argv0, const char* name);

}  // namespace textfile
