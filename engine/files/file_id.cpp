/*
 * Turns a path or an open descriptor into an identity that can be compared, following symbolic
 * links through stat.
 */
#include "engine/files/file_id.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/files/paths.h"

namespace textfile {

namespace {

std::optional<FileId> regular_id(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return FileId{st.st_dev, st.st_ino, ""};
}

}  // namespace

std::optional<FileId> file_id(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return regular_id(st);
  // Any other error, such as a folder that denies search, leaves the file unidentified.
  if (errno != ENOENT) return std::nullopt;
  const std::string name = name_of(path);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (::stat(folder_of(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  // The non-empty name keeps this from equalling the identity of an existing file, whose name is
  // empty.
  return FileId{st.st_dev, st.st_ino, name};
}

std::optional<FileId> open_file_id(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return regular_id(st);
}

}  // namespace textfile
