// Whole jobs typed through tavuunx's screens, from an empty folder to printed labels, and
// the same jobs replayed from settings files with -l.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::Launch;
using testsupport::TerminalSession;

// A fixture file as the program writes it: every line end as CR LF.
std::string fixture_crlf(const std::string& name) {
  std::FILE* f = std::fopen((std::string(FIXTURES_DIR) + "/term/" + name).c_str(), "rb");
  std::string text, crlf;
  if (f) {
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
  }
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

void copy_fixture(const Folder& dir, const std::string& name) {
  std::filesystem::copy_file(std::string(FIXTURES_DIR) + "/term/" + name, dir / name);
}

// Runs tavuunx -l settings in dir to its end.
testing::AssertionResult replay(const Folder& dir, const std::string& settings) {
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-l", settings}));
  if (auto ended = t.wait_for_exit(); !ended) return ended;
  return t.exited_with(0);
}

// The form's fields, in their screen order.
const std::pair<int, int> kField[] = {{7, 40},  {8, 40},  {9, 40},  {10, 40}, {11, 40}, {12, 40},
                                      {13, 40}, {14, 40}, {15, 40}, {17, 3},  {19, 3}};

TEST(WholeJob, DelimitedRecordsTypedThroughTheScreensPrintAsTheSameJobWithMinusL) {
  Folder dir;
  copy_fixture(dir, "adresses.txt");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-e", "job.ini"}));

  // Formats: no formats.txt yet, so the new-format form, and the format goes into a new file.
  ASSERT_TRUE(choose(t, FORMATS, FORMATS));
  ASSERT_TRUE(t.wait_for_text_at(8, 2, "Pas de formats dans formats.txt ..."));
  t.press("Enter");
  const char* const values[] = {"Essai 2 x 4", "20", "4", "2",      "2",    "1",
                                "1",           "2",  "1", "\\027E", "\\012"};
  for (int k = 0; k < 11; ++k) ASSERT_TRUE(fill(t, kField[k].first, kField[k].second, values[k]));
  ASSERT_TRUE(fill(t, 20, 56, "O"));
  ASSERT_TRUE(menu_at(t, FICHIERS));
  EXPECT_EQ(dir.read("formats.txt"),
            format_line("Essai 2 x 4", 2, 20, 4, 1, 2, 1, 2, 1, "\\027E", "\\012"));

  // fIchiers: the data, its delimiter and the output.
  t.press("Enter");
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "labels.txt"));

  // Presentation: fields 1, 2 and 3+4 on the first three lines, the fourth left empty.
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "1"));
  ASSERT_TRUE(fill(t, 6, 2, "2"));
  ASSERT_TRUE(fill(t, 7, 2, "3+4"));
  ASSERT_TRUE(cursor_at(t, 8, 2));
  t.press("Enter");

  // Execution, then Quitter.
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));
  EXPECT_TRUE(t.termios_unchanged());

  const std::string typed = dir.read("labels.txt");
  ASSERT_NE(typed.find("Antoine Marchand"), std::string::npos) << typed;
  EXPECT_NE(typed.find("7500"), std::string::npos);
  EXPECT_NE(typed.find("\x1b"
                       "E"),
            std::string::npos);
  EXPECT_NE(typed.find("*****"), std::string::npos) << "the alignment page";

  // The same job written by hand as a settings file prints the same labels.
  copy_fixture(dir, "job.ini.in");
  ASSERT_TRUE(replay(dir, "job.ini.in"));
  EXPECT_EQ(dir.read("batch.txt"), typed);

  // -e saved the job, and replaying the saved file prints it again.
  EXPECT_EQ(dir.read("job.ini"), fixture_crlf("job_saved.ini"));
  std::filesystem::rename(dir / "labels.txt", dir / "typed.txt");
  ASSERT_TRUE(replay(dir, "job.ini"));
  EXPECT_EQ(dir.read("labels.txt"), typed);
}

TEST(WholeJob, ScreenLabelsTypedThroughTheScreensPrintAsTheSameJobWithMinusL) {
  Folder dir;
  dir.write("formats.txt", format_line("Carte", 3, 15, 2, 0, 1, 0, 5, 0));
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-e", "ecran.ini"}));

  ASSERT_TRUE(screen_labels_of_the_first_format(t, "cartes.txt"));

  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "Bonne annee"));
  ASSERT_TRUE(fill(t, 6, 2, "2027"));

  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Nombres : "));
  ASSERT_TRUE(fill(t, 8, 13, "4"));
  ASSERT_TRUE(t.wait_for_text("etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));

  const std::string typed = dir.read("cartes.txt");
  ASSERT_NE(typed.find("Bonne annee"), std::string::npos) << typed;

  copy_fixture(dir, "ecran.ini.in");
  ASSERT_TRUE(replay(dir, "ecran.ini.in"));
  EXPECT_EQ(dir.read("batch.txt"), typed);

  EXPECT_EQ(dir.read("ecran.ini"), fixture_crlf("ecran_saved.ini"));
  std::filesystem::rename(dir / "cartes.txt", dir / "typed.txt");
  ASSERT_TRUE(replay(dir, "ecran.ini"));
  EXPECT_EQ(dir.read("cartes.txt"), typed);
}

// A screen job with an encoding: the text is typed with accents at the screen (which the
// program holds in code page 437), kept and saved in the data's encoding, shown back as
// typed, and printed in the printer's.
TEST(WholeJob, ScreenLabelsTypedWithAccentsInAJobWithAnEncoding) {
  Folder dir;
  dir.write("formats.txt", format_line("Carte", 2, 8, 1, 0, 1, 0, 5, 0));
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-c", "utf8:cp850", "-e", "ecran.ini"}));

  ASSERT_TRUE(screen_labels_of_the_first_format(t, "cartes.txt"));

  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(cursor_at(t, 5, 2));
  t.send("Noël à Liège");  // 12 characters, 15 bytes
  ASSERT_TRUE(cursor_at(t, 5, 2 + 8)) << "the label holds 8 characters";
  t.press("Enter");
  ASSERT_TRUE(choose(t, EXECUTION, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(5, 2, "Noël à L")) << "shown back as typed";
  t.press("Enter");

  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text_at(8, 3, "Nombres : "));
  ASSERT_TRUE(fill(t, 8, 13, "2"));
  ASSERT_TRUE(t.wait_for_text("etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));

  const std::string cp850 = "No\x89l \x85 L No\x89l \x85 L \r\n\f";
  EXPECT_EQ(dir.read("cartes.txt"), cp850);
  const std::string saved = dir.read("ecran.ini");
  EXPECT_NE(saved.find("ligne01=Noël à L\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("nombre=2\r\ncodage=utf8:cp850\r\n"), std::string::npos) << saved;
  std::filesystem::remove(dir / "cartes.txt");
  ASSERT_TRUE(replay(dir, "ecran.ini"));
  EXPECT_EQ(dir.read("cartes.txt"), cp850);
}

// A header's names typed with accents, in any case, at the Presentation step of a UTF-8
// terminal (which the program holds in code page 437): looked up as the data writes them,
// shown back as typed, saved so by -e, and replayed to the same labels by -l.
TEST(WholeJob, HeaderNamesTypedWithAccentsNameTheirFieldsAndReplay) {
  Folder dir;
  dir.write("formats.txt", format_line("Noms", 1, 14, 2, 0, 0, 0, 1, 0));
  dir.write("noms.txt", "Prénom;Nom;Ville\nZoé;Lefèvre;Genève\n");
  TerminalSession t(TAVUUNX_PATH, in(dir, {"-c", "utf8:latin1", "--entete", "-e", "noms.ini"}));
  ASSERT_TRUE(pick_first_format(t));
  ASSERT_TRUE(choose(t, FICHIERS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "noms.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "noms.prn"));

  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  for (const auto& [row, typed] : {std::pair{5, "Prénom+Nom"}, {6, "PRÉNOM+Ville"}}) {
    ASSERT_TRUE(cursor_at(t, row, 2));
    t.send(typed);
    t.press("Enter");
  }
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("     1 etiquettes."));
  EXPECT_EQ(t.screen_dump().find("Champ absent"), std::string::npos) << t.screen_dump();
  ASSERT_TRUE(choose(t, QUITTER, PRESENTATION));
  ASSERT_TRUE(t.wait_for_text_at(6, 2, "PRÉNOM+Ville"));
  EXPECT_EQ(t.text_at(5, 2, 10), "Prénom+Nom") << "shown back as typed";
  t.press("Enter", 2);
  ASSERT_TRUE(quit(t, EXECUTION));

  const std::string latin1 = "Zo\xe9 Lef\xe8vre   \r\nZo\xe9 Gen\xe8ve    \r\n\f";
  EXPECT_EQ(dir.read("noms.prn"), latin1);
  const std::string saved = dir.read("noms.ini");
  EXPECT_NE(saved.find("ligne01=Prénom+Nom\r\nligne02=PRÉNOM+Ville\r\n"), std::string::npos)
      << saved;
  std::filesystem::remove(dir / "noms.prn");
  ASSERT_TRUE(replay(dir, "noms.ini"));
  EXPECT_EQ(dir.read("noms.prn"), latin1);
}

}  // namespace
