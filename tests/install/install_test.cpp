// The programs as cmake --install lays them out in a prefix of their own, run from there:
// the files installed, the manual pages as man shows them, and an installed tavu's
// formats file, read-only for the user who runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/engine/run_support.h"
#include "tests/support/other_user.h"
#include "tests/support/shell_run.h"
#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using runtest::slurp;
using testsupport::Ran;
using testsupport::shell_run;
using testsupport::TerminalSession;
namespace fs = std::filesystem;

// One install for the whole suite, into a prefix every user may read but none may write.
class Installed : public ::testing::Test {
 protected:
  // Runs once before the suite's first test and only keeps the exit status; SetUp then turns a
  // failed install into a failure of each test, before its body runs.
  static void SetUpTestSuite() {
    prefix = new testsupport::TempFolder;
    status = shell_run(std::string("\"") + CMAKE_COMMAND_PATH + "\" --install \"" + TAVU_BUILD_DIR +
                       "\" --prefix \"" + prefix->path() + "\"")
                 .status;
    // Directories and whatever lies directly in bin get 0555, the rest 0444: bin/tavu stays
    // executable, share/tavu/formats.txt becomes read-only. Directories keep their read and search
    // bits, so the walk can still go down into them. The iterator does not visit the prefix
    // itself, hence the separate chmod after the loop.
    for (auto& e : fs::recursive_directory_iterator(prefix->path()))
      ::chmod(e.path().c_str(),
              e.is_directory() || e.path().parent_path().filename() == "bin" ? 0555 : 0444);
    ::chmod(prefix->path().c_str(), 0555);
  }
  static void TearDownTestSuite() {
    for (auto& e : fs::recursive_directory_iterator(prefix->path()))
      if (e.is_directory()) ::chmod(e.path().c_str(), 0755);
    delete prefix;
  }
  void SetUp() override { ASSERT_EQ(status, 0) << "cmake --install failed"; }
  static std::string at(const std::string& name) { return prefix->path(name); }

  // Static because googletest makes a new fixture object for each test, while the install is
  // shared by all of them.
  static testsupport::TempFolder* prefix;
  static int status;
};
testsupport::TempFolder* Installed::prefix = nullptr;
// Not 0, so that SetUp cannot pass unless an install has really run and set it.
int Installed::status = -1;

TEST_F(Installed, ProgramsManualPagesAndTheBundledFormats) {
  for (const char* program : {"bin/tavuunx", "bin/tavu"})
    EXPECT_EQ(::access(at(program).c_str(), X_OK), 0) << program;
  for (const char* page : {"share/man/man1/tavuunx.1", "share/man/man1/tavu.1"})
    EXPECT_TRUE(fs::is_regular_file(at(page))) << page;
  EXPECT_EQ(slurp(at("share/tavu/formats.txt")), slurp(std::string(EXAMPLES_DIR) + "/formats.txt"));
  // Run from the prefix, each program answers for itself.
  EXPECT_EQ(shell_run("\"" + at("bin/tavuunx") + "\" --version").out,
            "tavuunx 3.00 (tavu " TAVU_VERSION ")\n");
  EXPECT_EQ(shell_run("\"" + at("bin/tavu") + "\" --version").out,
            "tavu 2.08 (tavu " TAVU_VERSION ")\n");
}

TEST_F(Installed, ManualPagesRenderWithoutWarningsAndHoldEverySection) {
  if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed";
  const std::string common[] = {
      "NOM",     "SYNOPSIS",       "DESCRIPTION",   "OPTIONS",  "TOUCHES",  "FICHIER FORMAT",
      "SORTIES", "CODE DE RETOUR", "ENVIRONNEMENT", "FICHIERS", "EXEMPLES", "FICHIER DES FORMATS"};
  for (const char* page : {"tavuunx", "tavu"}) {
    SCOPED_TRACE(page);
    Ran r = shell_run("LANG=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \"" +
                      at(std::string("share/man/man1/") + page + ".1") + "\"");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const std::string& heading : common)
      EXPECT_NE(r.out.find("\n" + heading + "\n"), std::string::npos) << heading;
    for (const char* name : {"PRN", "LPT1", "TAVU_IMPRIMANTE", "TERM"})
      EXPECT_NE(r.out.find(name), std::string::npos) << name;
  }
  // The settings file with every key the program writes.
  Ran r = shell_run("LANG=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l \"" +
                    at("share/man/man1/tavuunx.1") + "\"");
  for (const char* key : {"[format]",          "libelle",         "nbre_en_largeur",
                          "nbre_caracteres",   "nbre_lignes",     "marge",
                          "espace_horizontal", "espace_vertical", "nbre_rangee_par_page",
                          "nbre_page_cadrage", "init_debut_page", "init_fin_page",
                          "[fichiers]",        "donnees",         "delimiteur",
                          "etiquettes",        "[presentation]",  "ligne01",
                          "[execution]",       "nombre",          "codage",
                          "-i fichier",        "-o sortie",       "-c données",
                          "fichier_format",    "deplacement",     "activationNN",
                          "desactivationNN",   "--ouvrir=fichier"})
    EXPECT_NE(r.out.find(key), std::string::npos) << key;
}

// tavu installed: with no formats file beside it nor of the user's own, it reads the
// bundled one it may not write; a new format kept with "O" goes to the user's own file,
// made with its folder, which the next start reads.
TEST_F(Installed, TavuReadsTheSharedFormatsAndKeepsNewOnesInTheUsersOwnFile) {
  testsupport::TempFolder home;
  std::string program = at("bin/tavu");
  std::vector<std::string> args;
  if (testsupport::can_switch_user()) {
    ASSERT_EQ(::chown(home.path().c_str(), testsupport::kNobody, testsupport::kNobody), 0);
    args = testsupport::as_nobody(program);
    program = testsupport::kSetpriv;
  } else if (::geteuid() == 0) {
    GTEST_SKIP() << "no other user to be";
  }
  ASSERT_EQ(fs::status(at("share/tavu/formats.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string shared = slurp(at("share/tavu/formats.txt"));
  const std::string own = home.path("config/tavu/formats.txt");

  testsupport::Launch l;
  l.args = args;
  l.cwd = home.path();
  l.env = {{"XDG_CONFIG_HOME", home.path("config")}, {"HOME", home.path()}};
  {
    TerminalSession t(program, l);
    ASSERT_TRUE(t.wait_for_text("Quitte"));
    t.send(
        "\x1b"
        "f");
    ASSERT_TRUE(t.wait_for_text("A4 3x8 70x36mm 12cpi 5.644lpi"));
    EXPECT_EQ(t.screen_dump().find("Pas de formats"), std::string::npos) << t.screen_dump();
    t.press("Enter");  // the creation entry
    ASSERT_TRUE(t.wait_for_text(" Nouveau format "));
    for (const char* field : {"Mon format", "20", "3", "2", "1", "0", "0", "5", "0", "", ""}) {
      t.send(field);
      t.press("Enter");
    }
    ASSERT_TRUE(t.wait_for_text("(O/N)"));
    t.send("O");
    t.press("Enter");
    ASSERT_TRUE(t.wait_until([&] { return fs::exists(own); }, "the user's own file"));
    ASSERT_TRUE(t.wait_for_text(" Quitte"));
    t.send(
        "\x1b"
        "q");
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(0)) << t.screen_dump();
  }
  EXPECT_EQ(slurp(at("share/tavu/formats.txt")), shared) << "the shared file stays";
  std::string kept = slurp(own);
  std::string first = shared.substr(0, shared.find('\n') + 1);
  EXPECT_TRUE(kept.starts_with(first)) << kept;
  EXPECT_TRUE(
      kept.ends_with("Mon format                    ;   2;  20;   3;   0;   1;   0;   5;"
                     "   0;;;\r\n"))
      << kept;

  TerminalSession again(program, l);
  ASSERT_TRUE(again.wait_for_text("Quitte"));
  again.send(
      "\x1b"
      "f");
  ASSERT_TRUE(again.wait_for_text("Mon format"));
  again.press("Down");
  again.press("Enter");
  ASSERT_TRUE(
      again.wait_until([&] { return again.screen_dump().find("Formats pr") == std::string::npos; },
                       "the chooser closed"));
  again.send(
      "\x1b"
      "q");
  ASSERT_TRUE(again.wait_for_exit());
}

// tavuunx installed, started in an empty folder by a user with no formats of their own:
// the chooser offers the installed formats; a new format kept with "O" goes to the
// working folder's formats.txt, made with the formats read and the new one, and nowhere
// else.
TEST_F(Installed, TavuunxOffersTheInstalledFormatsAndKeepsANewOneInTheWorkingFolder) {
  using namespace screens;
  Folder work, config;
  testsupport::Launch l;
  l.cwd = work.path();
  l.env = {{"XDG_CONFIG_HOME", config.path()}, {"HOME", config.path()}};
  const std::string shared = slurp(at("share/tavu/formats.txt"));
  TerminalSession t(at("bin/tavuunx"), l);
  ASSERT_TRUE(choose(t, screens::FORMATS, screens::FORMATS));
  ASSERT_TRUE(t.wait_for_text("A4 3x8 70x36mm 12cpi 5.644lpi")) << t.screen_dump();
  EXPECT_EQ(t.screen_dump().find("Pas de formats"), std::string::npos);
  ASSERT_TRUE(t.wait_for_text_at(5, 3, ">"));
  t.press("Enter");  // the creation entry
  const std::pair<int, int> field[] = {{7, 40},  {8, 40},  {9, 40},  {10, 40}, {11, 40}, {12, 40},
                                       {13, 40}, {14, 40}, {15, 40}, {17, 3},  {19, 3}};
  const char* const values[] = {"Mon format", "20", "3", "2", "1", "0", "0", "5", "0", "", ""};
  for (int k = 0; k < 11; ++k) ASSERT_TRUE(fill(t, field[k].first, field[k].second, values[k]));
  ASSERT_TRUE(fill(t, 20, 56, "O"));
  ASSERT_TRUE(quit(t, screens::FICHIERS));

  const std::string expected = shared + format_line("Mon format", 2, 20, 3, 0, 1, 0, 5, 0);
  EXPECT_EQ(work.read("formats.txt"), expected);
  EXPECT_EQ(slurp(at("share/tavu/formats.txt")), shared) << "the installed file stays";
  EXPECT_TRUE(fs::is_empty(config.path())) << "the user's own formats are not made";
}

}  // namespace
