#pragma once
// Running a program as the unprivileged user nobody: root may read and write anything, so
// a file or folder the user may not write means something only to another user.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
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

/// Runs body as nobody in a child process when the tests run as root; otherwise here,
/// since a user is held to the modes of their own files. False when a check of body failed.
inline bool as_other_user(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return !::testing::Test::HasFailure();
  }
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    if (ok) body();
    std::fflush(nullptr);
    ::_exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
  }
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0) {
  }
  return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
