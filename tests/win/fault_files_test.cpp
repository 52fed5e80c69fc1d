// tavu's formats file in a folder its user may not write (or itself read-only): a new
// format cannot be written, the window says so, and formats.txt stays byte for byte as
// it was, with no temporary file beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/win/tavu_dir.h"

namespace {

using tavutest::menu_ready;
using tavutest::open_chooser;
using tavutest::TavuDir;
using tavutest::utf8;
using testsupport::TerminalSession;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void enter(TerminalSession& t, const std::string& text) {
  t.send(text);
  t.press("Enter");
}

// Quits from the main menu: status 0, the terminal as it was found.
void quit(TerminalSession& t) {
  t.send(
      "\x1b"
      "q");
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_TRUE(t.termios_unchanged());
}

TEST(TavuFaultFiles, NewFormatInAReadOnlyFolderLeavesTheFormatsFile) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no other user to be";
  const char* const kLine =
      "Ancien                        ;   1;  30;   2;   0;   0;   0;   0;   0;;;\r\n";
  TavuDir d(kLine);
  // The program's own folder belongs to root: nobody may read it but not write in it.
  ::chmod(d.dir.c_str(), 0755);
  ASSERT_EQ(::chown(d.at("formats.txt").c_str(), kNobody, kNobody), 0);
  const auto before = names_in(d.dir);
  testsupport::Launch l =
      d.launch({"--reuid=65534", "--regid=65534", "--clear-groups", d.program()});
  TerminalSession t("/usr/bin/setpriv", l);
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  t.press("Enter");
  ASSERT_TRUE(t.wait_for_text(" Nouveau format "));
  enter(t, "Nouveau");
  for (const char* n : {"25", "4", "3", "2", "1", "0", "7", "0"}) enter(t, n);
  enter(t, "\\012");
  enter(t, "");
  ASSERT_TRUE(
      t.wait_for_text(utf8("Erreur \x82"
                           "criture fichier formats")));
  enter(t, "");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  EXPECT_EQ(d.read("formats.txt"), std::string(kLine));
  EXPECT_EQ(names_in(d.dir), before) << "no temporary file";
  quit(t);
}

// A FIFO that no program holds open at its other end never holds the program: named as
// the output, the run fails at once. The data file must be a regular file, read again
// from its start at every run: a FIFO or a device is refused at the Files step.
TEST(TavuFaultFiles, FifoOrDeviceNeverHoldsTheProgram) {
  TavuDir d("Une ligne                     ;   1;  20;   1;   0;   0;   0;   0;   0;;;\r\n");
  d.write("adresses.txt", "Marie;\r\n");
  ASSERT_EQ(::mkfifo(d.at("fifo").c_str(), 0600), 0);
  TerminalSession t(d.program(), d.launch());
  ASSERT_TRUE(menu_ready(t));
  ASSERT_TRUE(open_chooser(t));
  t.press("Down");
  t.press("Enter");
  for (const char* input : {"fifo", "/dev/zero"}) {
    SCOPED_TRACE(input);
    t.send(
        "\x1b"
        "i");
    ASSERT_TRUE(t.wait_for_text(" Fichiers "));
    enter(t, input);
    ASSERT_TRUE(t.wait_for_text("Pas de fichier..."));
    t.press("Enter");
    ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  }
  t.send(
      "\x1b"
      "i");
  ASSERT_TRUE(t.wait_for_text(" Fichiers "));
  enter(t, "adresses.txt");
  ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{6, 63}; }, "the delimiter asked"));
  enter(t, ";");
  enter(t, "fifo");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  t.send(
      "\x1b"
      "p");
  ASSERT_TRUE(t.wait_for_text("Placez les champs"));
  enter(t, "1");
  ASSERT_TRUE(t.wait_for_row(6, "\u2551 Ex\u00e9cution          \u2551"));
  t.send(
      "\x1b"
      "e");
  ASSERT_TRUE(t.wait_for_text("Erreur sortie ..."));
  quit(t);
}

}  // namespace
