// Where tavu finds its formats file.
#include "win/formats_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "engine/job/formats.h"

namespace {

TEST(FormatsPath, SplitsTheProgramsPath) {
  struct Case {
    const char* program;
    const char* path;
    const char* file;
    const char* ext;
  };
  // The extension runs from the file name's last dot, so "tavu.old.1" gives "tavu.old" and ".1"; a
  // dot in a directory, or one that opens the name as in ".tavu", starts none.
  const Case cases[] = {
      {"/opt/etiquettes/tavu", "/opt/etiquettes/", "tavu", ""},
      {"/a.b/TAVU.EXE", "/a.b/", "TAVU", ".EXE"},
      {"bin/tavu.old.1", "bin/", "tavu.old", ".1"},
      {"tavu", "", "tavu", ""},
      {"/x/.tavu", "/x/", ".tavu", ""},
  };
  for (const Case& c : cases) {
    split_program_path(c.program);
    EXPECT_EQ(drive, "") << c.program;
    EXPECT_EQ(path, c.path) << c.program;
    EXPECT_EQ(file, c.file) << c.program;
    EXPECT_EQ(ext, c.ext) << c.program;
  }
}

TEST(FormatsPath, TheFormatsFileLiesBesideTheRunningProgram) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // readlink writes no terminating NUL, so the string is built from the count it returned.
  std::string me(self, static_cast<std::size_t>(n));
  // Whatever the first argument claims, the system knows where the program is.
  build_format_name("tavu");
  EXPECT_EQ(format_name, me.substr(0, me.rfind('/') + 1) + "formats.txt");
  // format_name outlives this test, so it must not keep this program's directory.
  format_name = "formats.txt";
}

}  // namespace
