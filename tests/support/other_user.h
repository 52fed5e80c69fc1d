#pragma once
// Running a program as the unprivileged user nobody: root may read and write anything, so
// a file or folder the user may not write means something only to another user.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// The user and group nobody.
inline constexpr uid_t kNobody = 65534;
/// The program that switches user.
inline constexpr const char* kSetpriv = "/usr/bin/setpriv";

/// True when the tests can run a program as nobody (they run as root and setpriv exists).
inline bool can_switch_user() {
  return ::geteuid() == 0 && std::filesystem::exists(kSetpriv);
}

/// The words after setpriv that run program with args as nobody.
inline std::vector<std::string> as_nobody(const std::string& program,
                                          std::vector<std::string> args = {}) {
  std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                    program};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

}  // namespace testsupport
