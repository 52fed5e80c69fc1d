#pragma once
// Runs a shell command with no terminal at all, as cron or a pipe would start a program,
// and keeps what it wrote to standard output and standard error apart.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace testsupport {

/// What a command did.
struct Ran {
  int status = -1;  ///< its exit status; -1 when it did not exit
  std::string out;  ///< standard output, byte for byte
  std::string err;  ///< standard error
};

/// Runs command (no single quotes in it) with sh, standard input from /dev/null (or from the file
/// named by input), without a controlling terminal.
inline Ran shell_run(const std::string& command, const std::string& input = "/dev/null") {
  TempFolder capture;
  const std::string full = "setsid -w sh -c '" + command + "' <'" + input + "' >'" +
                           capture.path("out") + "' 2>'" + capture.path("err") + "'";
  Ran r;
  int w = std::system(full.c_str());
  if (w != -1 && WIFEXITED(w)) r.status = WEXITSTATUS(w);
  r.out = capture.read("out");
  r.err = capture.read("err");
  return r;
}

}  // namespace testsupport
