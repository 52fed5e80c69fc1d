// --help and --version of both programs to a standard output that takes nothing (a full
// disk): the failure is said in one line on standard error and the status is 1, as the
// tools of the system do, so that a script knows the text did not arrive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/shell_run.h"

namespace {

using testsupport::Ran;
using testsupport::shell_run;

TEST(Answer, HelpAndVersionToAFullDiskEndWithOneLineAndStatus1) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  struct Case {
    const char* path;
    const char* name;
  };
  for (const Case& c : {Case{TAVUUNX_PATH, "tavuunx"}, Case{TAVU_PATH, "tavu"}}) {
    for (const char* word : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(c.name) + " " + word);
      Ran r = shell_run(std::string("\"") + c.path + "\" " + word + " >/dev/full");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string(c.name) + ": erreur d'ecriture : No space left on device\n");
    }
  }
}

}  // namespace
