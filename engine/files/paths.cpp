/*
 * Splits paths as plain text, and asks the system about permissions, links and the running
 * program. The write check relies on the folder split when nothing exists at the path yet.
 */
#include "engine/files/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/files/faults.h"

namespace textfile {

bool writable(const std::string& path) {
  if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
  return ::access(folder_of(path).c_str(), W_OK) == 0;
}

bool make_folders(const std::string& folder) {
  // Starting at 1 passes over a leading slash, which would give an empty first part: "/a/b" makes
  // "/a", then "/a/b" once no slash is left.
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    std::string part = folder.substr(0, at);
    if (injected_failure()) return false;
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) return true;
  }
}

std::string folder_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, so a bare name comes back whole.
  return path.substr(path.rfind('/') + 1);
}

std::string resolved(const std::string& path) {
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  return target;
}

std::string program_path(const char* argv0, const char* name) {
  // The search path could have found the program anywhere: ask the system where the
  // running file really is.
  char buf[PATH_MAX];
  // readlink writes no ending zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
  std::string given = argv0 ? argv0 : "";
  if (given.find('/') != std::string::npos) return given;
  return name;
}

}  // namespace textfile
