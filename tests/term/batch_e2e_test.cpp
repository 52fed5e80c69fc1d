// Batch runs of tavuunx (-l, -e) through the real program in a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/run_support.h"
#include "tests/support/case_name.h"
#include "tests/support/shell_run.h"
#include "tests/support/terminal_session.h"

namespace {

using runtest::slurp;
using testsupport::Launch;
using testsupport::TerminalSession;
namespace fs = std::filesystem;

std::string batch_fixture(const std::string& name) {
  return std::string(FIXTURES_DIR) + "/batch/" + name;
}

// A folder holding copies of the batch fixtures, where the program runs.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test works on its own copies, so a run can overwrite or delete files without changing
    // the fixtures.
    for (auto& f : fs::directory_iterator(batch_fixture("")))
      fs::copy_file(f.path(), dir.path(f.path().filename().string()));
  }
  // Runs tavuunx with args in the folder and waits until it ends.
  void run(std::vector<std::string> args) {
    Launch launch;
    launch.args = std::move(args);
    launch.cwd = dir.path("");
    // A second run in the same test replaces the session, so screen, row and exit checks speak of
    // the latest run only, while the folder keeps what earlier runs wrote.
    session = std::make_unique<TerminalSession>(TAVUUNX_PATH, launch);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on to its own
    // checks of the exit status.
    ASSERT_TRUE(session->wait_for_exit());
  }
  // Runs tavuunx with words in the folder with no terminal, its two outputs kept apart;
  // standard input comes from a pipe.
  testsupport::Ran run_apart(const std::string& words) const {
    // The shell reads this as cd, then the pipeline, so the program starts in the folder. The true
    // command writes nothing, which makes standard input a pipe that is at its end.
    return testsupport::shell_run("cd \"" + dir.path() + "\" && true | \"" + TAVUUNX_PATH + "\" " +
                                  words);
  }
  // Writes name, a copy of the settings file ini with one text replaced; returns name.
  std::string edited(const std::string& name, const std::string& ini, const std::string& from,
                     const std::string& to) {
    std::string job = slurp(dir.path(ini));
    // The text must occur in the file: if find fails, replace throws out_of_range. Only the first
    // occurrence changes.
    job.replace(job.find(from), from.size(), to);
    dir.write(name, job);
    return name;
  }
  // Every file of the folder but the labels, with its bytes.
  std::map<std::string, std::string> files() const {
    // Keyed by path and holding the contents, so comparing two snapshots shows a file created,
    // removed or altered.
    std::map<std::string, std::string> all;
    for (auto& f : fs::directory_iterator(dir.path()))
      if (f.path().filename() != "etiquettes.prn") all[f.path().string()] = slurp(f.path());
    return all;
  }
  std::string labels() const { return slurp(dir.path("etiquettes.prn")); }
  std::string screen() const { return session->screen_dump(); }

  runtest::Scratch dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(BatchTest, DelimitedJobPrintsAndCounts) {
  run({"-l", "delimited.ini"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), slurp(batch_fixture("delimited.out")));
  EXPECT_EQ(session->row(1), "Please wait ...");
  // The count is set right in six columns: five blanks and a 3 here, four blanks and 30 in the
  // examples below.
  EXPECT_EQ(session->row(2), "     3 etiquettes.");
  EXPECT_TRUE(session->termios_unchanged());
}

TEST_F(BatchTest, FixedJobNeedsItsLayout) {
  run({"-l", "fixed.ini", "-f", "fixe.def"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), slurp(batch_fixture("fixed.out")));
  // The same settings without -f are read as a delimited job. The labels of the first run are
  // replaced, not added to, since the whole file is compared.
  run({"-l", "fixed.ini"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), slurp(batch_fixture("fixed_as_delimited.out")));
}

TEST_F(BatchTest, ScreenJobPrintsItsNumberOfLabelsWithoutAQuestion) {
  run({"-l", "screen.ini"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), slurp(batch_fixture("screen.out")));
  EXPECT_EQ(session->row(1), "     4 etiquettes.");
}

TEST_F(BatchTest, SavedJobReplaysToTheSameLabelsAndTheSameFile) {
  // The first run saves the job, the second replays the saved file and saves it again. Equal
  // labels show that nothing needed was lost, and equal files that saving is stable. The second
  // run also gives -e before -l, as their order does not matter.
  for (const char* job : {"delimited.ini", "screen.ini"}) {
    SCOPED_TRACE(job);
    run({"-l", job, "-e", "saved.ini"});
    ASSERT_TRUE(session->exited_with(0));
    std::string first = labels(), saved = slurp(dir.path("saved.ini"));
    run({"-e", "again.ini", "-l", "saved.ini"});
    ASSERT_TRUE(session->exited_with(0));
    EXPECT_EQ(labels(), first);
    EXPECT_EQ(slurp(dir.path("again.ini")), saved);
  }
  // The loop ends with screen.ini, so saved.ini now holds that job and its 4 labels.
  EXPECT_NE(slurp(dir.path("saved.ini")).find("[execution]\r\nnombre=4\r\n"), std::string::npos);
}

// A tab-separated export of the same addresses: --delimiteur=\009 reads it with the job
// saved for ";", -e saves the tab as \009, and the saved job replays alone.
TEST_F(BatchTest, ATabDelimiterFromTheCommandLineReadsAnotherExportAndIsSaved) {
  std::string tabs = slurp(dir.path("adresses.txt"));
  std::replace(tabs.begin(), tabs.end(), ';', '\t');
  dir.write("adresses.tsv", tabs);
  run({"-l", "delimited.ini", "-i", "adresses.tsv"});
  ASSERT_TRUE(session->exited_with(0));
  EXPECT_NE(labels(), slurp(batch_fixture("delimited.out"))) << "no field split at \";\"";
  run({"-l", "delimited.ini", "-i", "adresses.tsv", "--delimiteur=\\009", "-e", "saved.ini"});
  ASSERT_TRUE(session->exited_with(0)) << screen();
  EXPECT_EQ(labels(), slurp(batch_fixture("delimited.out")));
  const std::string saved = slurp(dir.path("saved.ini"));
  EXPECT_NE(saved.find("[fichiers]\r\ndonnees=adresses.tsv\r\ndelimiteur=\\009\r\n"),
            std::string::npos)
      << saved;
  fs::remove(dir.path("etiquettes.prn"));
  run({"-l", "saved.ini"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), slurp(batch_fixture("delimited.out")));
}

// A job with an encoding: UTF-8 data to a code page 850 printer, what it lacks counted on
// standard error, the encoding saved with -e and replayed; -c names another for one run.
TEST_F(BatchTest, EncodedJobPrintsInThePrintersEncodingAndReplays) {
  // The data starts with a UTF-8 byte order mark, which must not show up in the first label.
  dir.write("utf8.txt",
            "\xEF\xBB\xBF"
            "Hélène;Łódź\nZoë;Genève\n");
  dir.write("utf8.ini",
            "[format]\nnbre_en_largeur=2\nnbre_caracteres=7\nnbre_lignes=2\n"
            "espace_horizontal=1\n[fichiers]\ndonnees=utf8.txt\ndelimiteur=;\n"
            "etiquettes=etiquettes.prn\n[presentation]\nligne01=1\nligne02=2\n"
            "[execution]\ncodage=utf8:cp850\n");
  // Each label takes 7 characters and one blank of spacing. Hélène has 6, so two blanks follow it;
  // Zoë has 3, so five do. Ł and ź are not in code page 850 and come out as L and z, while ó
  // becomes A2. The literal is split after \xa2 because the d that follows would be read as
  // another hex digit.
  const std::string cp850 =
      "H\x82l\x8ane  Zo\x89     \r\nL\xa2"
      "dz    Gen\x8ave  \r\n\f";
  run({"-l", "utf8.ini", "-e", "saved.ini"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), cp850);
  // The two replaced characters are Ł and ź; the accents that the code page has are not counted.
  EXPECT_NE(screen().find("Caracteres remplaces (codage utf8:cp850) : 2"), std::string::npos)
      << screen();
  EXPECT_NE(slurp(dir.path("saved.ini")).find("nombre=2\r\ncodage=utf8:cp850\r\n"),
            std::string::npos);
  run({"-l", "saved.ini"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), cp850);

  // The option outranks the codage=utf8:cp850 line of the saved file, for this run alone.
  run({"-l", "saved.ini", "-c", "utf8"});
  EXPECT_TRUE(session->exited_with(0));
  // Padding counts characters, not bytes: Hélène is 8 bytes in UTF-8 and still gets two blanks.
  EXPECT_EQ(labels(), "Hélène  Zoë     \r\nŁódź    Genève  \r\n\f");
  EXPECT_EQ(screen().find("remplaces"), std::string::npos) << "UTF-8 lacks nothing";

  run({"-l", "saved.ini", "--codage=klingon"});
  EXPECT_TRUE(session->exited_with(1));
  EXPECT_EQ(session->row(1), "Codage inconnu : klingon");
}

// A header's names, in the settings file in any case, name its fields in the data's
// encoding, whatever the printer takes; -e saves them as they were written.
TEST_F(BatchTest, HeaderNamesWithAccentsNameTheirFieldsInEveryEncoding) {
  struct Case {
    const char* codage;
    std::string data, lines, labels;
  } cases[] = {
      {"utf8", "Prénom;Nom;Ville\nZoé;Lefèvre;Genève\n", "ligne01=PRÉNOM+nom\nligne02= ville \n",
       "Zoé Lefèvre   \r\nGenève        \r\n\f"},
      {"utf8:cp850", "Prénom;Nom;Ville\nZoé;Lefèvre;Genève\n",
       "ligne01=prénom+NOM\nligne02=VILLE\n", "Zo\x82 Lef\x8avre   \r\nGen\x8ave        \r\n\f"},
      {"utf8:latin1", "Prénom;Nom;Ville\nZoé;Lefèvre;Genève\n",
       "ligne01=PrÉnom+Nom\nligne02=ville\n", "Zo\xe9 Lef\xe8vre   \r\nGen\xe8ve        \r\n\f"},
      {"utf8:cp1252", "\xEF\xBB\xBFPrénom;Nom;Ville\nZoé;Lefèvre;Genève\n",
       "ligne01= PRÉNOM +Nom\nligne02=Ville\n", "Zo\xe9 Lef\xe8vre   \r\nGen\xe8ve        \r\n\f"},
      {"latin1", "Pr\xe9nom;Nom;Ville\nZo\xe9;Lef\xe8vre;Gen\xe8ve\n",
       "ligne01=PR\xc9NOM+nom\nligne02=VILLE\n", "Zo\xe9 Lef\xe8vre   \r\nGen\xe8ve        \r\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codage);
    dir.write("noms.txt", c.data);
    dir.write("noms.ini",
              "[format]\nnbre_en_largeur=1\nnbre_caracteres=14\nnbre_lignes=2\n[fichiers]\n"
              "donnees=noms.txt\ndelimiteur=;\netiquettes=etiquettes.prn\n[presentation]\n" +
                  c.lines + "[execution]\ncodage=" + c.codage + "\nentete=1\n");
    run({"-l", "noms.ini", "-e", "saved.ini"});
    EXPECT_TRUE(session->exited_with(0)) << screen();
    EXPECT_EQ(labels(), c.labels);
    std::string saved_lines = c.lines;
    for (std::size_t at = 0; (at = saved_lines.find('\n', at)) != std::string::npos; at += 2)
      saved_lines.replace(at, 1, "\r\n");
    EXPECT_NE(slurp(dir.path("saved.ini")).find(saved_lines), std::string::npos);
    fs::remove(dir.path("etiquettes.prn"));
    run({"-l", "saved.ini"});
    EXPECT_TRUE(session->exited_with(0)) << screen();
    EXPECT_EQ(labels(), c.labels);
  }
}

TEST_F(BatchTest, MissingSettingsFileEndsWithStatus1) {
  run({"-l", "none.ini"});
  EXPECT_TRUE(session->exited_with(1));
  EXPECT_EQ(session->row(1), "Erreur ouverture fichier BATCH: No such file or directory");
}

TEST_F(BatchTest, MissingDataFileEndsWithStatus1) {
  fs::remove(dir.path("adresses.txt"));
  run({"-l", "delimited.ini"});
  EXPECT_TRUE(session->exited_with(1));
  EXPECT_EQ(session->row(1), "Pas de fichier input : No such file or directory");
  // The data file is opened before the output, so a missing one leaves no empty label file behind.
  EXPECT_FALSE(fs::exists(dir.path("etiquettes.prn")));
}

TEST_F(BatchTest, FullOutputEndsWithStatus1AndSavesNothing) {
  std::string job = slurp(dir.path("delimited.ini"));
  // The 14 is the length of "etiquettes.prn". On Linux /dev/full can be opened but refuses every
  // write for lack of space, so this tests a failure while writing, not while opening.
  job.replace(job.find("etiquettes.prn"), 14, "/dev/full");
  dir.write("full.ini", job);
  run({"-l", "full.ini", "-e", "saved.ini"});
  EXPECT_TRUE(session->exited_with(1));
  EXPECT_NE(screen().find("Erreur sortie ...:: No space left on device"), std::string::npos)
      << screen();
  EXPECT_EQ(screen().find("etiquettes."), std::string::npos) << screen();
  // The settings are saved only after the labels are out, so a failed print leaves no saved job.
  EXPECT_FALSE(fs::exists(dir.path("saved.ini")));
}

TEST_F(BatchTest, OutputThatCannotBeOpenedEndsWithStatus1) {
  std::string job = slurp(dir.path("screen.ini"));
  // The directories do not exist, so here the opening itself fails, unlike the full device above.
  job.replace(job.find("etiquettes.prn"), 14, "no/such/file");
  dir.write("bad.ini", job);
  run({"-l", "bad.ini", "-e", "saved.ini"});
  EXPECT_TRUE(session->exited_with(1));
  EXPECT_EQ(session->row(1), "Erreur sortie ...:: No such file or directory");
  EXPECT_FALSE(fs::exists(dir.path("saved.ini")));
}

TEST_F(BatchTest, SettingsFileThatCannotBeCreatedEndsWithStatus1AfterTheLabels) {
  run({"-l", "delimited.ini", "-e", "no/such/saved.ini"});
  EXPECT_TRUE(session->exited_with(1));
  // Saving comes last: the labels are complete and counted although the run ends with status 1.
  EXPECT_EQ(labels(), slurp(batch_fixture("delimited.out")));
  EXPECT_EQ(session->row(2), "     3 etiquettes.");
  EXPECT_EQ(session->row(3), "Erreur ecriture fichier BATCH: No such file or directory");
}

TEST_F(BatchTest, ScreenCountBelowOnePrintsNoLabel) {
  std::string job = slurp(dir.path("screen.ini"));
  // The 8 is the length of "nombre=4".
  job.replace(job.find("nombre=4"), 8, "nombre=-3");
  dir.write("none.ini", job);
  run({"-l", "none.ini"});
  EXPECT_TRUE(session->exited_with(0));
  // A negative count is reported as 0 labels, yet the file is not empty: the text that surrounds
  // the labels is still written.
  EXPECT_EQ(labels(), "[B]****** ****** ****** \r\n****** ****** ****** \r\n[A][B][A]");
  EXPECT_EQ(session->row(1), "     0 etiquettes.");
}

TEST_F(BatchTest, MillionLabelsAreCountedAndSavedWhole) {
  std::string data;
  // One million lines of two bytes, the x and its line end.
  data.reserve(2000000);
  for (int i = 0; i < 1000000; ++i) data += "x\n";
  dir.write("adresses.txt", data);
  run({"-l", "delimited.ini", "-e", "saved.ini"});
  EXPECT_TRUE(session->exited_with(0));
  // Seven digits outgrow the six columns of the count, which must widen and not cut the number.
  EXPECT_EQ(session->row(2), "1000000 etiquettes.");
  EXPECT_NE(slurp(dir.path("saved.ini")).find("nombre=1000000\r\n"), std::string::npos);
}

// A batch run that cannot print its job says why on standard error, a whole line, and
// ends with status 1; nothing reaches standard output, no file of the job is touched and
// nothing is saved. An output that is one of the job's files is refused before it is
// opened, whatever name it has there.
TEST_F(BatchTest, FailuresGoToStandardErrorWithStatus1) {
  struct Case {
    std::string words;
    const char* errors;
  };
  dir.write("wide.def", "254;1;\n");
  const char* same = "Erreur sortie ...: fichier d'entree\n";
  const std::string output = "etiquettes=etiquettes.prn";
  const Case cases[] = {
      {"-l fixed.ini -f wide.def", "Augmenter MAX_RECLEN et recompiler\n"},
      {"-l fixed.ini -f /dev/null", "Fichier format vide\n"},
      {"-l " + edited("pipe.ini", "delimited.ini", "donnees=adresses.txt", "donnees=/dev/stdin"),
       "Pas de fichier input : pas un fichier ordinaire\n"},
      {"-l " + edited("data.ini", "delimited.ini", output, "etiquettes=./adresses.txt"), same},
      {"-l " + edited("self.ini", "delimited.ini", output, "etiquettes=self.ini"), same},
      {"-l " + edited("saved.ini.in", "delimited.ini", output, "etiquettes=saved.ini"), same},
      {"-l " + edited("layout.ini", "fixed.ini", output, "etiquettes=fixe.def") + " -f fixe.def",
       same},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const auto before = files();
    testsupport::Ran r = run_apart(c.words + " -e saved.ini");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.errors);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(fs::exists(dir.path("saved.ini")));
  }
}

// What reading the data dropped or split is said on standard error after the count, a
// line a kind, only when it happened: lines longer than a record, text past the 29 stores
// (a header's too), spreadsheet records longer than the record buffer.
TEST_F(BatchTest, WhatReadingDroppedIsSaidAfterTheCount) {
  std::string thirty, forty;
  for (int k = 1; k <= 40; ++k) (k <= 30 ? thirty : forty) += "c" + std::to_string(k) + ";";
  const std::string split = "Lignes de plus de 254 caracteres coupees en plusieurs enregistrements";
  const std::string past = "Enregistrements avec des champs au-dela des 29 gardes (ignores)";
  dir.write("long.txt", slurp(dir.path("adresses.txt")) + std::string(600, 'x') + "\n" + thirty +
                            "\n" + thirty.substr(0, thirty.size() - 4) + ";;;\n");
  // A spreadsheet export keeps its fields past the 29th, and refuses a record it cannot
  // hold whole: what went out before it is no whole job.
  std::string csv = slurp(dir.path("export.csv"));
  csv.insert(csv.find('\n'), ";" + thirty + forty);
  dir.write("wide.csv", csv);
  dir.write("long.csv", csv + "Eve;\"" + std::string(300, 'y') + "\";Toul\n");
  dir.write("header.csv", thirty + forty + std::string(200, 'h') + "\n" + csv);
  const std::string refused = "Enregistrement de plus de 254 caracteres ligne ";
  struct Case {
    std::string words, out, err;
    int status = 0;
  } cases[] = {
      {"-l delimited.ini", "     3 etiquettes.\n", ""},
      {"-l delimited.ini -i long.txt", "     8 etiquettes.\n", split + " : 1\n" + past + " : 1\n"},
      {"-l options.ini -i wide.csv", "     2 etiquettes.\n", ""},
      {"-l options.ini -i long.csv", "", refused + "4 (sortie incomplete)\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const testsupport::Ran r = run_apart(c.words);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "Please wait ...\n" + c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // A header too long for a record prints nothing: the output is not even opened.
  const testsupport::Ran r = run_apart("-l options.ini -i header.csv -o header.prn");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, refused + "1\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path("header.prn")));
  run({"-l", "delimited.ini", "-i", "long.txt"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(session->row(2), "     8 etiquettes.");
  EXPECT_EQ(session->row(3), split + " : 1");
  EXPECT_EQ(session->row(4), past + " : 1");
}

// The lookup's own rules, through the real program: a key followed by letters is found,
// a one-digit line key is not, only the first of two sections counts, a value keeps its
// "=", and no donnees (or an empty one) makes a screen job.
std::string odd_settings(const std::string& files) {
  // margeXY stands for a margin key with letters after it, ligne1 for a line key short of a digit,
  // and the second format section holds a value that must not be used.
  return "[format]\nlibelle=A=B\nnbre_en_largeur=1\nnbre_caracteres=6\nnbre_lignes=2\n"
         "margeXY=2\n[format]\nespace_vertical=5\n[fichiers]\n" +
         files +
         "etiquettes=etiquettes.prn\n[presentation]\nligne1=zzz\nligne02=ok\n"
         "[execution]\nnombre=2\n";
}

TEST_F(BatchTest, LookupRulesHoldInABatchRun) {
  for (std::string files : {"", "donnees=\n"}) {
    SCOPED_TRACE(files);
    dir.write("odd.ini", odd_settings(files));
    run({"-l", "odd.ini", "-e", "saved.ini"});
    EXPECT_TRUE(session->exited_with(0));
    // Each label line is a margin of 2 and 6 characters, so 8 wide. The first line is blank
    // because ligne1 is not found, the second shows ok from ligne02, and nombre=2 gives the pair
    // twice.
    EXPECT_EQ(labels(), "        \r\n  ok    \r\n        \r\n  ok    \r\n\f");
    std::string saved = slurp(dir.path("saved.ini"));
    EXPECT_NE(saved.find("libelle=A=B\r\n"), std::string::npos) << saved;
    // The 5 in the second format section is passed over, so the spacing is saved as 0.
    EXPECT_NE(saved.find("espace_vertical=0\r\n"), std::string::npos) << saved;
    // A job with no data file is saved with the word ECRAN, which the replay takes as a screen
    // job. The match is on capitals only, as the next test shows.
    EXPECT_NE(saved.find("donnees=ECRAN\r\n"), std::string::npos) << saved;
  }
}

TEST_F(BatchTest, LowerCaseEcranIsADataFileName) {
  dir.write("odd.ini", odd_settings("donnees=ecran\n"));
  run({"-l", "odd.ini"});
  EXPECT_TRUE(session->exited_with(1));
  EXPECT_EQ(session->row(1), "Pas de fichier input : No such file or directory");
}

// The bundled examples, each run as the README says, in a copy of the folder.
struct ExampleJob {
  std::vector<std::string> args;
  const char* output;
  const char* count;
  // A piece of text that must occur somewhere in the labels, not necessarily at their start.
  std::string first_label_line;
};

class ExampleTest : public ::testing::TestWithParam<ExampleJob> {};

TEST_P(ExampleTest, PrintsEveryLabel) {
  const ExampleJob& job = GetParam();
  runtest::Scratch dir;
  // Label files already lying in the examples folder are left behind, so the output read below was
  // made by this run.
  for (auto& f : fs::directory_iterator(EXAMPLES_DIR))
    if (f.path().extension() != ".prn")
      fs::copy_file(f.path(), dir.path(f.path().filename().string()));
  Launch launch;
  launch.args = job.args;
  launch.cwd = dir.path("");
  TerminalSession t(TAVUUNX_PATH, launch);
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(0));
  EXPECT_NE(t.screen_dump().find(job.count), std::string::npos) << t.screen_dump();
  std::string labels = slurp(dir.path(job.output));
  EXPECT_NE(labels.find(job.first_label_line), std::string::npos);
}

// Each case is named after args[1], the settings file, so a new job must keep that file in second
// place.
INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleTest,
    ::testing::Values(ExampleJob{{"-l", "delimite.ini"},
                                 "etiquettes.prn",
                                 "    30 etiquettes.",
                                 "\r\n Marie Dubois" + std::string(23, ' ') + "Jean Martin"},
                      ExampleJob{{"-l", "fixe.ini", "-f", "format.def"},
                                 "etiquettes-fixe.prn",
                                 "    12 etiquettes.",
                                 "   75011 PARIS"},
                      ExampleJob{{"-l", "ecran.ini"},
                                 "etiquettes-ecran.prn",
                                 "     6 etiquettes.",
                                 "  Association Les Amis du Livre       \r\n"}),
    [](const auto& info) { return testsupport::case_name(info.param.args[1]); });

}  // namespace

// A spreadsheet export with a header, from position 2, compacted, and copies from the
// command line: saved with -e, the whole job replays alone.
TEST_F(BatchTest, OptionsOfASavedJobReplayToTheSameLabels) {
  run({"--copies=2", "-l", "options.ini", "-e", "saved.ini"});
  ASSERT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), slurp(batch_fixture("options.out")));
  EXPECT_EQ(session->row(2), "     4 etiquettes.");
  // copies=2 came from the command line, yet it is saved with the options of the file, so the
  // replay below needs no option but -l.
  EXPECT_NE(slurp(dir.path("saved.ini"))
                .find("[execution]\r\nnombre=4\r\ndebut=2\r\ncopies=2\r\ncompacter=1\r\ncsv=1\r\n"
                      "entete=1\r\n"),
            std::string::npos);
  // Without the old file, the labels compared below can only come from the replay.
  fs::remove(dir.path("etiquettes.prn"));
  run({"-l", "saved.ini"});
  EXPECT_TRUE(session->exited_with(0));
  EXPECT_EQ(labels(), slurp(batch_fixture("options.out")));
}

TEST_F(BatchTest, RefusedOptionsEndWithStatus1AndPrintNothing) {
  // An empty arg adds no word to the command line and an empty from leaves options.ini as it is,
  // so each case spoils one thing.
  struct Case {
    std::string arg, from, to, message;
  } cases[] = {
      {"--copies=0", "", "", "tavuunx: option refusee : --copies=0 (voir tavuunx --help)"},
      {"", "csv=1", "csv=oui", "Option csv refusee : oui (0 ou 1 attendu)"},
      {"", "debut=2", "debut=5", "Option debut refusee : 5 (position de 1 a 4 sur la page)"},
      {"--debut=5", "", "", "Option debut refusee : 5 (position de 1 a 4 sur la page)"},
      {"", "=Prenom+Nom", "=Prenom+Pays", "Champ absent de l'entete : Pays"},
  };
  // A start position of 5 is refused with the same message whether it comes from the file or the
  // command line, as the page holds 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string job = slurp(dir.path("options.ini"));
    if (!c.from.empty()) job.replace(job.find(c.from), c.from.size(), c.to);
    dir.write("refused.ini", job);
    std::vector<std::string> args{"-l", "refused.ini"};
    if (!c.arg.empty()) args.push_back(c.arg);
    run(args);
    EXPECT_TRUE(session->exited_with(1));
    EXPECT_EQ(session->row(1), c.message);
    // The cases share one folder, so this also shows that none of the earlier ones left labels.
    EXPECT_FALSE(fs::exists(dir.path("etiquettes.prn")));
  }
}

TEST_F(BatchTest, PageGeometryIsSavedAndReplayedTheCommandLineHoldingOverIt) {
  const std::string section =
      "[impression]\r\ncpi=11.9743\r\nlpi=5.6444\r\npapier=100x150mm\r\ndecalage=-1.5,2\r\n";
  run({"-l", "delimited.ini", "--cpi=11.9743", "--lpi=5.6444", "--papier=100x150mm",
       "--decalage=-1.5,2", "-e", "saved.ini"});
  ASSERT_TRUE(session->exited_with(0));
  EXPECT_NE(slurp(dir.path("saved.ini")).find("\r\n\r\n" + section), std::string::npos);
  // Replayed, the job saves the same geometry again; a value of the command line holds
  // over the file's.
  run({"-l", "saved.ini", "-e", "again.ini"});
  ASSERT_TRUE(session->exited_with(0));
  EXPECT_NE(slurp(dir.path("again.ini")).find(section), std::string::npos);
  // Drawn as pages, the replayed job has the saved paper.
  run({"-l", "saved.ini", "-o", "replay.pdf"});
  ASSERT_TRUE(session->exited_with(0));
  const std::string info = testsupport::shell_run("pdfinfo \"" + dir.path("replay.pdf") + "\"").out;
  EXPECT_NE(info.find("Page size:       283.465 x 425.197 pts"), std::string::npos) << info;
  run({"-l", "saved.ini", "--cpi=15", "-e", "again.ini"});
  ASSERT_TRUE(session->exited_with(0));
  EXPECT_NE(slurp(dir.path("again.ini")).find("[impression]\r\ncpi=15\r\nlpi=5.6444\r\n"),
            std::string::npos);
  // A job printed at the defaults saves no such section.
  run({"-l", "delimited.ini", "-e", "plain.ini"});
  EXPECT_EQ(slurp(dir.path("plain.ini")).find("[impression]"), std::string::npos);
}

TEST_F(BatchTest, RefusedPageGeometryEndsWithStatus1AndPrintsNothing) {
  struct Case {
    std::string arg, section, message;
  } cases[] = {
      {"--cpi=0", "", "tavuunx: option refusee : --cpi=0 (attendu : un nombre de 1 a 100)"},
      {"--papier=B4", "",
       "tavuunx: option refusee : --papier=B4 (attendu : A4, A5, A3, Letter, Legal ou Lx"},
      {"", "lpi=six", "Option lpi refusee : six (attendu : un nombre de 1 a 100)"},
      {"", "decalage=2", "Option decalage refusee : 2 (attendu : X,Y en mm, de -100 a 100)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string job = slurp(dir.path("delimited.ini"));
    if (!c.section.empty()) job += "\r\n[impression]\r\n" + c.section + "\r\n";
    dir.write("refused.ini", job);
    std::vector<std::string> args{"-l", "refused.ini", "-e", "saved.ini"};
    if (!c.arg.empty()) args.push_back(c.arg);
    run(args);
    EXPECT_TRUE(session->exited_with(1));
    EXPECT_EQ(session->row(1), c.message);
    EXPECT_FALSE(fs::exists(dir.path("etiquettes.prn")));
    EXPECT_FALSE(fs::exists(dir.path("saved.ini")));
  }
}
