// The benchmarks' batch run with attributes (bench_attributes): it must print the very
// job tavuunx prints, with the attribute bytes around fields 2 and 4 and nowhere else, or
// its benchmark times something else than it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/terminal_session.h"

namespace {

using testsupport::Launch;
using testsupport::TempFolder;
using testsupport::TerminalSession;

// Runs program -l delimited.ini -o output in folder and waits until it ends well.
void run_job(const std::string& program, const TempFolder& folder, const std::string& output) {
  Launch launch;
  launch.args = {"-l", "delimited.ini", "-o", output};
  launch.cwd = folder.path();
  TerminalSession session(program, launch);
  ASSERT_TRUE(session.wait_for_exit());
  EXPECT_TRUE(session.exited_with(0));
  EXPECT_TRUE(session.termios_unchanged());
}

// The labels with "<" standing for on and ">" for off.
std::string labels(const std::string& shown, const std::string& on, const std::string& off) {
  std::string bytes;
  for (char c : shown) bytes += c == '<' ? on : c == '>' ? off : std::string(1, c);
  return bytes;
}

TEST(BenchAttributesTest, FramesFieldsTwoAndFourOfTheJobTavuunxPrints) {
  TempFolder folder;
  for (const char* name : {"delimited.ini", "adresses.txt"})
    std::filesystem::copy_file(std::string(FIXTURES_DIR) + "/batch/" + name, folder / name);
  run_job(TAVUUNX_PATH, folder, "plain.prn");
  run_job(BENCH_ATTRIBUTES_PATH, folder, "framed.prn");

  // Line 1 holds fields 2 and 1, line 2 field 3, line 3 field 4, each cut at 10 columns:
  // the attribute bytes stand around fields 2 and 4, and without them every line is
  // tavuunx's.
  const std::string shown =
      " <Jean> Dupon  <Paul> Marti  \r\n"
      " 12 rue Hau  3 place du  \r\n"
      " <75011 Pari>  <69002 Lyon>  \r\n"
      "\r\n"
      " <Anne> Duran  \r\n"
      " 8 bd Victo  \r\n"
      " <06000 Nice>  \r\n"
      "\r\n\f";
  EXPECT_EQ(folder.read("framed.prn"), labels(shown, "\033E", "\033F"));
  EXPECT_EQ(folder.read("plain.prn"), labels(shown, "", ""));
}

}  // namespace
