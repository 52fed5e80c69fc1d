// A job typed through tavuunx's screens and saved with -e keeps everything its run used:
// replayed with -l, or opened again in the menus with --ouvrir, it prints the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

// Fixed records after a header of 6 bytes: a name of 6, a postcode of 5 and the line end.
void fixed_job_files(const Folder& dir) {
  dir.write("formats.txt", format_line("Une colonne", 1, 12, 2, 0, 0, 0, 0, 0));
  dir.write("fixe.def", "6;5;1;\n");
  dir.write("fixe.dat", "HEADERDUPONT75011\nMARTIN69002\n");
}

TEST(SavedJob, AFixedJobWithItsLayoutDisplacementAndAttributesReplaysByteForByte) {
  Folder dir;
  fixed_job_files(dir);
  {
    TerminalSession t(TAVUUNX_PATH, in(dir, {"-f", "fixe.def", "-d", "6", "-e", "job.ini"}));
    ASSERT_TRUE(pick_first_format(t));
    t.press("Enter");
    ASSERT_TRUE(fill(t, 6, 23, "fixe.dat"));
    ASSERT_TRUE(fill(t, 7, 23, "labels.prn"));  // fixed records: no delimiter asked
    // Field 1 on line 1 with an attribute on it, field 2 on line 2.
    ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
    ASSERT_TRUE(fill(t, 5, 2, "1", "F1"));
    ASSERT_TRUE(fill(t, 2, 12, "1"));
    ASSERT_TRUE(fill(t, 2, 32, "\\027E"));
    ASSERT_TRUE(fill(t, 3, 32, "\\027F"));
    ASSERT_TRUE(fill(t, 6, 2, "2"));
    ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
    ASSERT_TRUE(t.wait_for_text("2 etiquettes."));
    ASSERT_TRUE(quit(t, QUITTER));
  }
  const std::string typed = dir.read("labels.prn");
  ASSERT_NE(typed.find("\x1b"
                       "EDUPONT\x1b"
                       "F"),
            std::string::npos)
      << typed;
  EXPECT_EQ(typed.find("HEADER"), std::string::npos) << "the displacement skips it";
  const std::string saved = dir.read("job.ini");
  for (const char* line : {"\r\nfichier_format=fixe.def\r\n", "\r\ndeplacement=6\r\n",
                           "\r\nactivation01=\\027E\r\n", "\r\ndesactivation01=\\027F\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << saved;

  // Replayed with -l alone: no -f, no -d.
  std::filesystem::remove(dir / "labels.prn");
  {
    TerminalSession t(TAVUUNX_PATH, in(dir, {"-l", "job.ini"}));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_TRUE(t.exited_with(0));
  }
  EXPECT_EQ(dir.read("labels.prn"), typed);

  // Opened in the menus: Execution prints at once, and -e saves the job as it stands.
  std::filesystem::remove(dir / "labels.prn");
  {
    TerminalSession t(TAVUUNX_PATH, in(dir, {"--ouvrir=job.ini", "-e", "again.ini"}));
    ASSERT_TRUE(choose(t, FORMATS, EXECUTION));
    ASSERT_TRUE(t.wait_for_text("2 etiquettes."));
    ASSERT_TRUE(quit(t, QUITTER));
  }
  EXPECT_EQ(dir.read("labels.prn"), typed);
  EXPECT_EQ(dir.read("again.ini"), saved);
}

// An opened job can be changed at any step: here its output, at the Files step, which
// keeps the saved layout file; -e saves the change.
TEST(SavedJob, AnOpenedJobCanBeChangedAtAnyStepAndSavedAgain) {
  Folder dir;
  fixed_job_files(dir);
  dir.write("job.ini",
            "[format]\nlibelle=Une colonne\nnbre_en_largeur=1\nnbre_caracteres=12\n"
            "nbre_lignes=2\nmarge=0\nespace_horizontal=0\nespace_vertical=0\n"
            "nbre_rangee_par_page=0\nnbre_page_cadrage=0\ninit_debut_page=\ninit_fin_page=\n"
            "[fichiers]\ndonnees=fixe.dat\ndelimiteur=\netiquettes=labels.prn\n"
            "fichier_format=fixe.def\ndeplacement=6\n[presentation]\nligne01=2\nligne02=1\n");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"--ouvrir=job.ini", "-e", "job.ini"}));
  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "fixe.dat"));
  ASSERT_TRUE(fill(t, 7, 23, "autre.prn"));  // still fixed records: no delimiter asked
  ASSERT_TRUE(choose(t, PRESENTATION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("2 etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_EQ(dir.read("autre.prn"),
            "75011       \r\nDUPONT      \r\n69002       \r\nMARTIN      \r\n\f");
  const std::string saved = dir.read("job.ini");
  EXPECT_NE(saved.find("\r\netiquettes=autre.prn\r\nfichier_format=fixe.def\r\n"),
            std::string::npos)
      << saved;
}

TEST(SavedJob, ASettingsFileThatCannotBeOpenedEndsBeforeTheMenus) {
  Folder dir;
  TerminalSession t(TAVUUNX_PATH, in(dir, {"--ouvrir=absent.ini"}));
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_TRUE(t.exited_with(1));
  EXPECT_TRUE(t.wait_for_text("Erreur ouverture fichier BATCH"));
}

}  // namespace
