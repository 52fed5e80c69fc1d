// A job typed through tavuunx's screens with the format of a label sheet named on the
// command line: no Formats step, the same screens, the sheet saved with -e.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_session.h"
#include "tests/term/screens_support.h"

namespace {

using namespace screens;
using testsupport::TerminalSession;

TEST(SheetScreens, TheSheetsFormatIsTheJobsWithoutTheFormatsStep) {
  Folder dir;
  dir.write("adresses.txt", "Dupont;Jean\nMartin;Paul\nDurand;Anne\nPetit;Luc\n");
  testsupport::Launch launch = in(dir, {"--modele=testa t100", "-e", "job.ini"});
  launch.env = {{"XDG_DATA_DIRS", "/nonexistent"},
                {"XDG_DATA_HOME", "/nonexistent"},
                {"TAVU_MODELES", std::string(FIXTURES_DIR) + "/sheets"}};
  TerminalSession t(TAVUUNX_PATH, launch);

  ASSERT_TRUE(choose(t, FORMATS, FICHIERS));
  ASSERT_TRUE(fill(t, 6, 23, "adresses.txt"));
  ASSERT_TRUE(fill(t, 6, 63, ";"));
  ASSERT_TRUE(fill(t, 7, 23, "labels.txt"));
  ASSERT_TRUE(choose(t, PRESENTATION, PRESENTATION));
  ASSERT_TRUE(fill(t, 5, 2, "1"));
  ASSERT_TRUE(fill(t, 6, 2, "2"));
  for (int row = 7; row <= 11; ++row) ASSERT_TRUE(fill(t, row, 2, ""));
  ASSERT_TRUE(choose(t, EXECUTION, EXECUTION));
  ASSERT_TRUE(t.wait_for_text("etiquettes."));
  ASSERT_TRUE(quit(t, QUITTER));

  // The sheet's 70 mm are 25 characters at 10 cpi inside its 2 mm margins, and 28 from one
  // label's corner to the next: the first row's labels at columns 0, 28 and 56.
  const std::string labels = dir.read("labels.txt");
  EXPECT_EQ(
      labels.rfind("Dupont" + std::string(22, ' ') + "Martin" + std::string(22, ' ') + "Durand", 0),
      0u)
      << labels;
  EXPECT_NE(labels.find("\r\nJean" + std::string(24, ' ') + "Paul" + std::string(24, ' ') + "Anne"),
            std::string::npos);
  const std::string job = dir.read("job.ini");
  EXPECT_NE(job.find("libelle=Testa T100 10x6\r\n"), std::string::npos) << job;
  EXPECT_NE(job.find("modele=Testa T100\r\n"), std::string::npos) << job;
}

}  // namespace
