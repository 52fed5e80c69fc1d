#pragma once
// Which file a name stands for, so that an output that is one of the job's own files,
// under another name or through a link, is known as one before opening it empties it.
#include <sys/types.h>

#include <optional>
#include <string>

namespace textfile {

/// Which file a name stands for: its device and inode, so that links and other spellings
/// of one file are the same file. A file still to be made is named by its folder's device
/// and inode and its name in that folder.
struct FileId {
  dev_t dev;
  ino_t ino;
  std::string name;  ///< empty for a file that exists
  bool operator==(const FileId&) const = default;
};
/// The identity of the regular file path names, or of the one it would create; none for
/// a device, a pipe or anything else that writing does not empty, or a path past reach.
std::optional<FileId> file_id(const std::string& path);
/// The identity of the file open at fd; none unless it is a regular file.
std::optional<FileId> open_file_id(int fd);

}  // namespace textfile
