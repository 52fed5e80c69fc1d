// Where tavuunx sends the labels of a batch run: standard output ("-"), the files named
// with -i and -o instead of the settings file's, and the print spooler for the printer
// names of the old systems. Run with no terminal at all, as a script or cron would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/shell_run.h"
#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using testsupport::Ran;
using testsupport::shell_run;
using testsupport::slurp;
namespace fs = std::filesystem;

std::string batch_fixture(const std::string& name) {
  return std::string(FIXTURES_DIR) + "/batch/" + name;
}

// A folder holding the batch fixtures and a folder bin/ for stand-in spoolers.
class Outputs : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& f : fs::directory_iterator(batch_fixture("")))
      fs::copy_file(f.path(), dir.path(f.path().filename().string()));
    fs::create_directory(dir.path("bin"));
    // The stand-ins' own tools, so that PATH holds nothing else: a spooler installed on
    // the machine must not be the one a test finds.
    fs::create_directory(dir.path("tools"));
    for (const std::string tool : {"cat"}) {
      const std::string found = shell_run("command -v " + tool).out;
      fs::create_symlink(found.substr(0, found.find('\n')), dir.path("tools/" + tool));
    }
  }
  // tavuunx with words (and environment settings before it), in the folder.
  Ran tavuunx(const std::string& words, const std::string& env = "") {
    return shell_run("cd \"" + dir.path() + "\" && " + env + " \"" + TAVUUNX_PATH + "\" " + words);
  }
  // A stand-in for a spooler on PATH: it records its words, one a line, and its input.
  void stand_in(const std::string& name, const std::string& ending = "exit 0") {
    std::string script = "#!/bin/sh\nprintf \"%s\\n\" \"$@\" > \"" + dir.path("words") +
                         "\"\ncat > \"" + dir.path("printed") + "\"\n" + ending + "\n";
    dir.write("bin/" + name, script);
    fs::permissions(dir.path("bin/" + name), fs::perms::owner_all);
  }
  std::string path_with_stand_ins() const {
    return "PATH=\"" + dir.path("bin") + ":" + dir.path("tools") + "\"";
  }

  testsupport::TempFolder dir;
};

TEST_F(Outputs, DashSendsTheLabelsAloneToStandardOutputAndTheMessagesToStandardError) {
  dir.write("dash.ini",
            slurp(batch_fixture("delimited.ini"))
                .replace(slurp(batch_fixture("delimited.ini")).find("etiquettes.prn"), 14, "-"));
  for (const char* words : {"-l delimited.ini -o -", "-l dash.ini"}) {
    SCOPED_TRACE(words);
    Ran r = tavuunx(words);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, slurp(batch_fixture("delimited.out")));
    EXPECT_EQ(r.err, "Please wait ...\n     3 etiquettes.\n");
    EXPECT_FALSE(dir.has("etiquettes.prn"));
    EXPECT_FALSE(dir.has("-"));
  }
  // A layout too wide is reported before any label: on standard error too.
  dir.write("large.def", "300;10;");
  Ran r = tavuunx("-l fixed.ini -f large.def -o -");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Augmenter MAX_RECLEN et recompiler\n");
}

TEST_F(Outputs, InputAndOutputOptionsReplaceTheSettingsFilesNamesAndAreSaved) {
  fs::rename(dir.path("adresses.txt"), dir.path("mars.txt"));
  Ran r = tavuunx("-l delimited.ini -i mars.txt -o mars.prn -e saved.ini");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("mars.prn"), slurp(batch_fixture("delimited.out")));
  EXPECT_FALSE(dir.has("etiquettes.prn"));
  std::string saved = dir.read("saved.ini");
  EXPECT_NE(saved.find("donnees=mars.txt\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("etiquettes=mars.prn\r\n"), std::string::npos) << saved;
  // Without -l the options name nothing: the screens would need a terminal.
  EXPECT_EQ(tavuunx("-i mars.txt -o x.prn").status, 1);
  EXPECT_FALSE(dir.has("x.prn"));
}

TEST_F(Outputs, PrinterNamesGoRawToTheSpoolerOnItsQueue) {
  stand_in("lp");
  struct Case {
    const char* output;
    const char* env;
    const char* words;
  };
  const Case cases[] = {
      {"PRN", "", "-o\nraw\n"},
      {"prn:", "TAVU_IMPRIMANTE=bureau", "-o\nraw\n-d\nbureau\n"},
      {"LPT1", "TAVU_LPT1=etiq TAVU_IMPRIMANTE=bureau", "-o\nraw\n-d\netiq\n"},
      {"Lpt3:", "TAVU_LPT1=etiq", "-o\nraw\n"},
      // A queue is one word for the spooler, whatever it holds: no shell reads it.
      {"LPT2", "TAVU_LPT2=\"q; touch pirate\"", "-o\nraw\n-d\nq; touch pirate\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    fs::remove(dir.path("printed"));
    Ran r = tavuunx(std::string("-l delimited.ini -o ") + c.output,
                    path_with_stand_ins() + " " + c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("words"), c.words);
    EXPECT_EQ(dir.read("printed"), slurp(batch_fixture("delimited.out")));
    EXPECT_EQ(r.out, "Please wait ...\n     3 etiquettes.\n");
    EXPECT_FALSE(dir.has(c.output));
  }
  EXPECT_FALSE(dir.has("pirate"));
  // Names that only look like the printer are files.
  for (const char* file : {"PRN.txt", "LPT4", "xPRN"}) {
    EXPECT_EQ(tavuunx(std::string("-l delimited.ini -o ") + file, path_with_stand_ins()).status, 0);
    EXPECT_EQ(dir.read(file), slurp(batch_fixture("delimited.out"))) << file;
  }
}

TEST_F(Outputs, WithoutLpTheBsdSpoolerTakesTheLabels) {
  stand_in("lpr");
  Ran r = tavuunx("-l delimited.ini -o PRN", path_with_stand_ins() + " TAVU_PRN=etiq");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("words"), "-l\n-P\netiq\n");
  EXPECT_EQ(dir.read("printed"), slurp(batch_fixture("delimited.out")));
}

// A PDF goes to the spooler as it is, for its filters to print on any printer: never raw,
// which a printer without a text mode cannot print.
TEST_F(Outputs, WithPdfPrinterNamesHandThePagesToTheSpoolerOnItsQueue) {
  struct Case {
    const char* spooler;
    const char* output;
    const char* env;
    const char* words;
  };
  const Case cases[] = {
      {"lp", "PRN", "", "\n"},  // no word at all
      {"lp", "lpt2:", "TAVU_LPT2=laser", "-d\nlaser\n"},
      {"lpr", "PRN", "TAVU_PRN=jet", "-P\njet\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spooler) + " " + c.output);
    fs::remove_all(dir.path("bin"));
    fs::create_directory(dir.path("bin"));
    stand_in(c.spooler);
    Ran r = tavuunx(std::string("-l delimited.ini --pdf -o ") + c.output,
                    path_with_stand_ins() + " " + c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("words"), c.words);
    const std::string printed = dir.read("printed");
    EXPECT_EQ(printed.substr(0, 5), "%PDF-");
    // As the module wrote it: no line feed turned into CR LF.
    EXPECT_TRUE(printed.ends_with("%%EOF\n")) << printed.substr(printed.size() - 8);
    EXPECT_EQ(r.out, "Please wait ...\n     3 etiquettes.\n");
  }
}

TEST_F(Outputs, WhatTheSpoolerAnswersFollowsTheCountOnStandardError) {
  stand_in("lp", "echo \"request id is etiq-42 (1 file(s))\"; exit 0");
  Ran r = tavuunx("-l delimited.ini -o PRN", path_with_stand_ins());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Please wait ...\n     3 etiquettes.\n");
  EXPECT_EQ(r.err, "request id is etiq-42 (1 file(s))\n");
  EXPECT_EQ(dir.read("printed"), slurp(batch_fixture("delimited.out")));
}

TEST_F(Outputs, ASpoolerMissingOrFailingFailsTheRun) {
  Ran missing = tavuunx("-l delimited.ini -o PRN", "PATH=\"" + dir.path("bin") + "\"");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Erreur sortie ...:: lp, lpr: No such file or directory\n");

  stand_in("lp", "echo \"lp: la file n existe pas\" >&2; exit 3");
  Ran failing = tavuunx("-l delimited.ini -o PRN -e saved.ini", path_with_stand_ins());
  EXPECT_EQ(failing.status, 1);
  EXPECT_EQ(failing.err,
            "Erreur sortie ...:: lp -o raw termine avec le statut 3 (lp: la file n existe pas)\n");
  EXPECT_EQ(failing.out.find("etiquettes."), std::string::npos) << "no count of labels";
  EXPECT_FALSE(dir.has("saved.ini"));

  // A spooler that stops reading at once: the run fails instead of ending by SIGPIPE.
  dir.write("bin/lp", "#!/bin/sh\nexec 0<&-\nexit 1\n");
  dir.write("big.ini",
            slurp(batch_fixture("screen.ini"))
                .replace(slurp(batch_fixture("screen.ini")).find("nombre=4"), 8, "nombre=30000"));
  Ran early = tavuunx("-l big.ini -o PRN", path_with_stand_ins());
  EXPECT_EQ(early.status, 1);
  EXPECT_NE(early.err.find("Erreur sortie ...:: lp -o raw termine avec le statut 1"),
            std::string::npos)
      << early.err;
}

}  // namespace

namespace {

using namespace screens;
using testsupport::TerminalSession;

// At the screens standard output is the screen: "-" is refused like an output that cannot
// be opened, and nothing is written under that name.
TEST(OutputsAtTheScreens, DashIsRefusedLikeAnOutputThatCannotBeOpened) {
  Folder dir;
  dir.write("adresses.txt", "Dupont;Jean;\n");
  TerminalSession t(TAVUUNX_PATH, in(dir));
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(8, 2, "Pas de formats dans formats.txt ..."));
  t.press("Enter");
  const std::pair<int, int> field[] = {{7, 40},  {8, 40},  {9, 40},  {10, 40}, {11, 40}, {12, 40},
                                       {13, 40}, {14, 40}, {15, 40}, {17, 3},  {19, 3}};
  const char* const values[] = {"Essai", "10", "1", "1", "0", "0", "0", "0", "0", "", ""};
  for (int k = 0; k < 11; ++k) ASSERT_TRUE(fill(t, field[k].first, field[k].second, values[k]));
  ASSERT_TRUE(fill(t, 20, 56, "N"));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  t.press("Enter");
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "-"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "1"));
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("Erreur sortie ...:: la sortie standard est l'ecran"));
  EXPECT_EQ(t.screen_dump().find("etiquettes."), std::string::npos) << "nothing printed";
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_FALSE(dir.has("-"));
  EXPECT_TRUE(t.termios_unchanged());
}

}  // namespace
