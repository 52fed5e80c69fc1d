// Files that fail tavuunx from outside: a settings file that cannot be read, a formats
// folder or file the user may not write, a saved job aimed at a full device, a data file
// removed while the job is being set up. Each must end as a reported failure (a non-zero
// status for a batch run) with the user's files exactly as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::Launch;
using testsupport::TerminalSession;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string batch_fixture(const std::string& name) {
  return std::string(FIXTURES_DIR) + "/batch/" + name;
}

/// tavuunx in dir with args, as the unprivileged user nobody (root writes anywhere, so a
/// folder or file it may not write means something only to another user).
Launch as_nobody(const Folder& dir, std::vector<std::string> args) {
  std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    TAVUUNX_PATH};
  words.insert(words.end(), args.begin(), args.end());
  return in(dir, words);
}

bool can_switch_user() {
  return ::geteuid() == 0 && fs::exists("/usr/bin/setpriv");
}

/// Files of the folder, by name.
std::vector<std::string> names_in(const Folder& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

testing::AssertionResult batch(const Launch& launch, const std::string& program, int status,
                               std::string* screen = nullptr) {
  TerminalSession t(program, launch);
  if (auto ended = t.wait_for_exit(); !ended) return ended;
  if (screen) *screen = t.screen_dump();
  if (auto s = t.exited_with(status); !s) return s << "\n" << t.screen_dump();
  return t.termios_unchanged();
}

TEST(TavuunxFaultFiles, SettingsFileThatCannotBeReadEndsWithStatus1) {
  Folder dir;
  fs::create_directory(dir / "job.ini");
  std::string screen;
  ASSERT_TRUE(batch(in(dir, {"-l", "job.ini"}), TAVUUNX_PATH, 1, &screen));
  EXPECT_NE(screen.find("Erreur ouverture fichier BATCH: Is a directory"), std::string::npos)
      << screen;

  if (!can_switch_user()) GTEST_SKIP() << "no other user to be";
  ::chmod(dir.path().c_str(), 0755);
  fs::copy_file(batch_fixture("delimited.ini"), dir / "locked.ini");
  ::chmod((dir / "locked.ini").c_str(), 0);
  ASSERT_TRUE(batch(as_nobody(dir, {"-l", "locked.ini"}), "/usr/bin/setpriv", 1, &screen));
  EXPECT_NE(screen.find("Erreur ouverture fichier BATCH: Permission denied"), std::string::npos)
      << screen;
}

// The settings file named by -e is a device: it is written where it stands (and a full
// one fails the run), never replaced by a file.
TEST(TavuunxFaultFiles, SavedJobOnAFullDeviceFailsAndTheDeviceStays) {
  Folder dir;
  for (const char* f : {"delimited.ini", "adresses.txt"}) fs::copy_file(batch_fixture(f), dir / f);
  std::string screen;
  ASSERT_TRUE(batch(in(dir, {"-l", "delimited.ini", "-e", "/dev/full"}), TAVUUNX_PATH, 1, &screen));
  EXPECT_NE(screen.find("Erreur ecriture fichier BATCH: No space left on device"),
            std::string::npos)
      << screen;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full must stay a device";
  EXPECT_EQ(dir.read("etiquettes.prn"), testsupport::slurp(batch_fixture("delimited.out")))
      << "the labels were printed before the job was saved";
}

// A folder the user may not write: the saved job cannot replace the old one, which stays
// as it was, and the batch run says so and fails.
TEST(TavuunxFaultFiles, SavedJobInAReadOnlyFolderFailsAndTheOldOneStays) {
  if (!can_switch_user()) GTEST_SKIP() << "no other user to be";
  Folder dir;
  for (const char* f : {"delimited.ini", "adresses.txt"}) fs::copy_file(batch_fixture(f), dir / f);
  dir.write("saved.ini", "old job\r\n");
  dir.write("etiquettes.prn", "");
  for (const char* f : {"saved.ini", "etiquettes.prn"})
    ASSERT_EQ(::chown((dir / f).c_str(), kNobody, kNobody), 0);
  ::chmod(dir.path().c_str(), 0755);
  const auto before = names_in(dir);
  std::string screen;
  ASSERT_TRUE(batch(as_nobody(dir, {"-l", "delimited.ini", "-e", "saved.ini"}), "/usr/bin/setpriv",
                    1, &screen));
  EXPECT_NE(screen.find("Erreur ecriture fichier BATCH: Permission denied"), std::string::npos)
      << screen;
  EXPECT_EQ(dir.read("saved.ini"), "old job\r\n");
  EXPECT_EQ(names_in(dir), before) << "no temporary file";
}

// A FIFO that no program holds open at its other end (a print queue not started) never
// holds a batch run: as the output it fails at once, with the system's reason. The data
// file must be a regular file, read again from its start at every run: a FIFO or a device
// (which would never end) is refused before anything is printed.
TEST(TavuunxFaultFiles, FifoOrDeviceNeverHoldsTheRun) {
  struct Case {
    const char* key;
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"etiquettes=", "fifo", "Erreur sortie ...:: No such device or address"},
      {"donnees=", "fifo", "Pas de fichier input : pas un fichier ordinaire"},
      {"donnees=", "/dev/zero", "Pas de fichier input : pas un fichier ordinaire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + c.name);
    Folder dir;
    for (const char* f : {"delimited.ini", "adresses.txt"})
      fs::copy_file(batch_fixture(f), dir / f);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::string job = dir.read("delimited.ini");
    const std::string key = c.key;
    const auto at = job.find("\n" + key) + 1;
    job.replace(at, job.find('\n', at) - at, key + c.name);
    dir.write("job.ini", job);
    std::string screen;
    ASSERT_TRUE(batch(in(dir, {"-l", "job.ini"}), TAVUUNX_PATH, 1, &screen));
    EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    EXPECT_FALSE(dir.has("etiquettes.prn")) << "nothing printed";
  }
}

// The form's fields, in their screen order.
const std::pair<int, int> kField[] = {{7, 40},  {8, 40},  {9, 40},  {10, 40}, {11, 40}, {12, 40},
                                      {13, 40}, {14, 40}, {15, 40}, {17, 3},  {19, 3}};

// A new format typed in a folder (or over a formats file) the user may not write: the
// screen reports that the formats file could not be written, and it is byte for byte
// the old one, with no temporary file beside it.
TEST(TavuunxFaultFiles, FormatsInAReadOnlyFolderOrFileStayAsTheyWere) {
  if (!can_switch_user()) GTEST_SKIP() << "no other user to be";
  for (bool file_writable : {true, false}) {
    SCOPED_TRACE(file_writable ? "read-only folder" : "read-only file");
    Folder dir;
    const std::string formats = format_line("Ancien", 1, 30, 2, 0, 0, 0, 0, 0);
    dir.write("formats.txt", formats);
    if (file_writable) {
      ASSERT_EQ(::chown((dir / "formats.txt").c_str(), kNobody, kNobody), 0);
    }
    ::chmod(dir.path().c_str(), 0755);
    const auto before = names_in(dir);
    TerminalSession t("/usr/bin/setpriv", as_nobody(dir, {}));
    ASSERT_TRUE(choose(t, FORMATS, FORMATS));
    ASSERT_TRUE(t.wait_for_text("Creation d'un nouveau format"));
    ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
    t.press("Enter");
    const char* const values[] = {"Nouveau", "20", "4", "2", "2", "1", "1", "2", "0", "", ""};
    for (int k = 0; k < 11; ++k) ASSERT_TRUE(fill(t, kField[k].first, kField[k].second, values[k]));
    ASSERT_TRUE(t.wait_for_text_at(20, 3, "Erreur ecriture fichier formats"));
    t.press("Enter");
    ASSERT_TRUE(menu_at(t, FICHIERS));
    EXPECT_EQ(dir.read("formats.txt"), formats);
    EXPECT_EQ(names_in(dir), before) << "no temporary file";
    ASSERT_TRUE(quit(t, FICHIERS));
  }
}

// The data file is removed after the Files step: it stays open, and the run prints from
// it as if nothing had happened.
TEST(TavuunxFaultFiles, DataFileRemovedAfterTheFilesStepStillPrints) {
  Folder dir;
  dir.write("formats.txt", format_line("Deux lignes", 1, 30, 2, 0, 0, 0, 0, 0));
  dir.write("adresses.txt", "Marie;12 rue des Lilas;\r\nJean;3 place;\r\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  t.press("Down");
  ASSERT_TRUE(t.wait_for_text_at(6, 3, ">"));
  t.press("Enter");
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "out.txt"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "1"));
  ASSERT_TRUE(fill(t, 6, 2, "2"));
  fs::remove(dir / "adresses.txt");
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("     2 etiquettes."));
  const std::string out = dir.read("out.txt");
  EXPECT_NE(out.find("Marie"), std::string::npos) << out;
  EXPECT_NE(out.find("3 place"), std::string::npos) << out;
  ASSERT_TRUE(t.wait_until([&] { return mark_row(t) != 0; }, "the menu back"));
  ASSERT_TRUE(quit(t, mark_row(t)));
}

}  // namespace
