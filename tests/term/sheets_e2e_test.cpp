// Label sheets named by maker and part: the listing, the refusals, the format added to
// formats.txt and batch jobs whose format is a sheet's, through the real programs, with
// the sheets written for the tests in place of gLabels' own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pdf_words.h"
#include "tests/support/shell_run.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::Ran;
namespace fs = std::filesystem;

const std::string kSheets = std::string(FIXTURES_DIR) + "/sheets";

// The test sheets alone: no system folder holds any, nor the user's.
const std::string kOnlyTestSheets =
    "XDG_DATA_DIRS=/nonexistent XDG_DATA_HOME=/nonexistent TAVU_MODELES=" + kSheets + " ";
// No template anywhere, as on a system without glabels-data.
const std::string kNoSheets = "XDG_DATA_DIRS=/nonexistent XDG_DATA_HOME=/nonexistent ";

class SheetsTest : public ::testing::Test {
 public:
  void SetUp() override {
    fs::copy_file(std::string(FIXTURES_DIR) + "/batch/adresses.txt", dir.path("adresses.txt"));
  }
  Ran run(const std::string& env, const std::string& program, const std::string& words) const {
    return testsupport::shell_run("cd \"" + dir.path() + "\" && env " + env + "\"" + program +
                                  "\" " + words);
  }
  // A settings file printing adresses.txt three lines a label, with [format] lines.
  std::string job(const std::string& name, const std::string& format) const {
    return dir.write(name, "[format]\n" + format +
                               "\n[fichiers]\ndonnees=adresses.txt\ndelimiteur=;\n"
                               "etiquettes=etiquettes.prn\n\n[presentation]\nligne01=2+1\n"
                               "ligne02=3\nligne03=4\n\n[execution]\nnombre=0\n");
  }
  // The labels of a job saved as numbers.ini with Testa T200's format at a pitch written
  // out: chars a label and blanks between labels (the rest is the same at 10 and 12 cpi).
  std::string labels_of_t200(const std::string& pitch, int chars, int blanks) const {
    job("numbers.ini", "libelle=Testa T200 " + pitch +
                           "\nnbre_en_largeur=3\nnbre_caracteres=" + std::to_string(chars) +
                           "\nnbre_lignes=5\nmarge=3\nespace_horizontal=" + std::to_string(blanks) +
                           "\nespace_vertical=1\nnbre_rangee_par_page=10\nnbre_page_cadrage=0\n"
                           "init_debut_page=\\010\\010\\010\ninit_fin_page=\\012\n");
    EXPECT_EQ(run(kOnlyTestSheets, TAVUUNX_PATH, "-l numbers.ini").status, 0);
    const std::string labels = dir.read("etiquettes.prn");
    fs::remove(dir.path("etiquettes.prn"));
    return labels;
  }
  testsupport::TempFolder dir;
};

TEST_F(SheetsTest, ListsTheSheetsHoldingATextInBothPrograms) {
  const Ran tavuunx = run(kOnlyTestSheets, TAVUUNX_PATH, "--modeles testa");
  EXPECT_EQ(tavuunx.status, 0);
  EXPECT_EQ(tavuunx.out,
            "Testa T100                 A4           3 x 8   70.0 x 36.0 mm    Address labels\n"
            "Testa T100B                A4           3 x 8   70.0 x 36.0 mm    Address labels\n"
            "Testa T100C                A4           3 x 8   70.0 x 36.0 mm    Address labels\n"
            "Testa T200                 US-Letter    3 x 10  66.7 x 25.4 mm    Letter labels in "
            "inches\n");
  EXPECT_EQ(tavuunx.err, "");
  const Ran tavu = run(kOnlyTestSheets, TAVU_PATH, "--modeles=ROUND");
  EXPECT_EQ(tavu.status, 0);
  EXPECT_EQ(tavu.out,
            "Rondo R38                  A4           4 x 6   38.0 x 38.0 mm    Round labels\n");
  const Ran all = run(kOnlyTestSheets, TAVUUNX_PATH, "--modeles");
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find("Rondo P1                   100.0x150.0mm   1 x 1 "), std::string::npos)
      << all.out;
  EXPECT_NE(all.out.find("Rondo TWO                  A4           2 x 2 "), std::string::npos);
}

TEST_F(SheetsTest, AnUnknownSheetIsRefusedWithTheNearestNames) {
  job("job.ini", "libelle=x\nnbre_en_largeur=1\nnbre_caracteres=10\nnbre_lignes=3\n");
  const struct {
    std::string env, program, words, err;
  } cases[] = {
      {kOnlyTestSheets, TAVUUNX_PATH, "-l job.ini --modele=\"testa t10\"",
       "tavuunx: Modele inconnu : testa t10 (voulez-vous dire Testa T100, Testa T100B, Testa "
       "T100C ?)\n"},
      {kOnlyTestSheets, TAVU_PATH, "--modele=Nothing",
       "tavu: Modele inconnu : Nothing (voir "
       "--modeles)\n"},
      {kNoSheets, TAVUUNX_PATH, "--modele=\"Avery L7160\"",
       "tavuunx: Pas de modeles de planches installes (apt install glabels-data)\n"},
      {kOnlyTestSheets, TAVUUNX_PATH, "--ajouter-format",
       "tavuunx: --ajouter-format demande --modele\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    const Ran r = run(c.env, c.program, c.words);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(dir.has("etiquettes.prn"));
  }
  // A listing without any sheet says how to get them, and is no failure.
  const Ran none = run(kNoSheets, TAVUUNX_PATH, "--modeles");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.err, "Pas de modeles de planches installes (apt install glabels-data)\n");
}

// The derived format goes after those of the file, under the sheet's name and pitch.
TEST_F(SheetsTest, AddsTheSheetsFormatToFormatsTxt) {
  const std::string before =
      "Deja la                       ;   1;  10;   3;   0;   0;   0;   0;"
      "   0;;;\r\n";
  dir.write("formats.txt", before);
  const Ran r = run(kOnlyTestSheets, TAVUUNX_PATH, "--modele=\"Testa T200\" --ajouter-format");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Format ajoute a formats.txt : Testa T200 10x6\n");
  EXPECT_EQ(dir.read("formats.txt"),
            before +
                "Testa T200 10x6               ;   3;  25;   5;   3;   2;   1;  10;   0;"
                "\\010\\010\\010;\\012;\r\n");
  EXPECT_TRUE(dir.has("formats.txt.lock"));

  // At the job's pitch: 2 5/8 in holds 30 characters at 12 cpi, 2 3/4 in is 33 of them.
  const Ran at12 =
      run(kOnlyTestSheets, TAVUUNX_PATH, "--cpi=12 --modele=\"Testa T200\" --ajouter-format");
  EXPECT_EQ(at12.status, 0) << at12.err;
  EXPECT_NE(dir.read("formats.txt")
                .find("\r\nTesta T200 12x6               ;   3;  30;   5;   3;   3;   1;  10;   0;"
                      "\\010\\010\\010;\\012;\r\n"),
            std::string::npos);
}

// As with the form's "O": formats read from the user's own file, the new one kept in the
// working folder with them.
TEST_F(SheetsTest, AddsToTheWorkingFolderWhenTheFormatsAreTheUsers) {
  const std::string mine =
      "Le mien                       ;   1;  10;   3;   0;   0;   0;   0;"
      "   0;;;\r\n";
  fs::create_directories(dir.path("config/tavu"));
  dir.write("config/tavu/formats.txt", mine);
  const Ran r = run(kOnlyTestSheets + "XDG_CONFIG_HOME=" + dir.path("config") + " ", TAVUUNX_PATH,
                    "--modele=\"Testa T200\" --ajouter-format");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("config/tavu/formats.txt"), mine);
  EXPECT_EQ(dir.read("formats.txt").rfind(mine + "Testa T200 10x6 ", 0), 0u)
      << dir.read("formats.txt");
}

// A job saved for a sheet prints as the same job with the sheet's numbers written out,
// says on standard error how near a text printer comes, and is saved naming the sheet.
TEST_F(SheetsTest, ABatchJobTakesItsFormatFromTheSheet) {
  const std::string expected = labels_of_t200("10x6", 25, 2);

  job("sheet.ini", "libelle=Autre\nnbre_en_largeur=1\nnbre_caracteres=9\nmodele=testa t200\n");
  const Ran r = run(kOnlyTestSheets, TAVUUNX_PATH, "-l sheet.ini -e saved.ini");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("etiquettes.prn"), expected);
  EXPECT_NE(r.err.find("Planche Testa T200 a 10 x 6 : ecart jusqu'a 1.6 mm ; le moindre a 12 x 6 "
                       "(1.6 mm)\n"),
            std::string::npos)
      << r.err;
  std::string saved = dir.read("saved.ini");
  std::erase(saved, '\r');
  EXPECT_NE(saved.find("[format]\nlibelle=Testa T200 10x6\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nmodele=Testa T200\n"), std::string::npos) << saved;

  // Replayed, and with the sheet named on the command line over the file's format.
  fs::remove(dir.path("etiquettes.prn"));
  EXPECT_EQ(run(kOnlyTestSheets, TAVUUNX_PATH, "-l saved.ini").status, 0);
  EXPECT_EQ(dir.read("etiquettes.prn"), expected);
  fs::remove(dir.path("etiquettes.prn"));
  EXPECT_EQ(run(kOnlyTestSheets, TAVUUNX_PATH, "-l numbers.ini --modele=\"Testa T100\"").status, 0);
  EXPECT_NE(dir.read("etiquettes.prn"), expected);
  EXPECT_EQ(run(kOnlyTestSheets, TAVUUNX_PATH, "-l numbers.ini --modele=\"Testa T100\" -e t100.ini")
                .status,
            0);
  EXPECT_NE(dir.read("t100.ini").find("\nmodele=Testa T100\r\n"), std::string::npos);
}

// The pitch of the settings file's [impression] is the one the sheet's format is derived
// at, whichever section comes first.
TEST_F(SheetsTest, TheSavedPitchDerivesTheFormat) {
  const std::string expected = labels_of_t200("12x6", 30, 3);
  dir.write("sheet.ini",
            "[format]\nmodele=Testa T200\n" +
                dir.read("numbers.ini").substr(dir.read("numbers.ini").find("\n[fichiers]")) +
                "\n[impression]\ncpi=12\n");
  const Ran r = run(kOnlyTestSheets, TAVUUNX_PATH, "-l sheet.ini -e saved.ini");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("etiquettes.prn"), expected);
  EXPECT_NE(r.err.find("Planche Testa T200 a 12 x 6 : ecart jusqu'a 1.6 mm"), std::string::npos)
      << r.err;
  std::string saved = dir.read("saved.ini");
  std::erase(saved, '\r');
  EXPECT_NE(saved.find("libelle=Testa T200 12x6\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[impression]\ncpi=12\n"), std::string::npos) << saved;
}

// A sheet as gLabels' template file gives it, in points, for the PDF test to hold the
// drawing to: its labels' top-left corners on a page, in the order the run numbers them.
struct SheetOnPaper {
  const char* name;
  const char* pitch;  // the options of the run
  const char* page_size;
  double margin;
  std::vector<std::pair<double, double>> corners;
};

std::vector<std::pair<double, double>> grid(int nx, int ny, double x0, double y0, double dx,
                                            double dy) {
  std::vector<std::pair<double, double>> corners;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) corners.emplace_back(x0 + i * dx, y0 + j * dy);
  return corners;
}

// Prints one label per record, its first word W1, W2 ..., for a page and two labels more,
// as a PDF; every label's first word stands at its label's corner plus the markup margin,
// within half a point, and page 2 starts again at label 1's place.
void expect_placed(const SheetsTest& t, const std::string& env, const SheetOnPaper& sheet) {
  SCOPED_TRACE(sheet.name);
  const std::size_t n = sheet.corners.size();
  std::string data;
  for (std::size_t k = 1; k <= n + 2; ++k)
    data += "W" + std::to_string(k) + ";rue " + std::to_string(k) + "\n";
  t.dir.write("adresses.txt", data);
  t.dir.write("sheet.ini", std::string("[format]\nmodele=") + sheet.name +
                               "\n\n[fichiers]\ndonnees=adresses.txt\ndelimiteur=;\n\n"
                               "[presentation]\nligne01=1\nligne02=2\n");
  fs::remove(t.dir.path("out.pdf"));
  const Ran r = t.run(env, TAVUUNX_PATH, std::string("-l sheet.ini -o out.pdf ") + sheet.pitch);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("Planche"), std::string::npos) << "no drift to tell on pages";
  const std::string pdf = t.dir.path("out.pdf");
  EXPECT_EQ(testsupport::pdf_info(pdf, "Pages"), "2");
  EXPECT_EQ(testsupport::pdf_info(pdf, "Page size"), sheet.page_size);
  const std::vector<testsupport::Word> words = testsupport::pdf_words(pdf);
  const auto at = [&](const std::string& text) -> const testsupport::Word* {
    for (const auto& w : words)
      if (w.text == text) return &w;
    return nullptr;
  };
  for (std::size_t k = 0; k < n + 1; ++k) {
    const testsupport::Word* w = at("W" + std::to_string(k + 1));
    ASSERT_NE(w, nullptr) << "W" << k + 1;
    const auto [x, y] = sheet.corners[k % n];
    EXPECT_EQ(w->page, k < n ? 1 : 2) << w->text;
    EXPECT_NEAR(w->x, x + sheet.margin, 0.5) << w->text;
    EXPECT_NEAR(w->y, y + sheet.margin, 0.5) << w->text;
  }
}

// The sheets written for the tests: two layouts, the pair further down the file first.
TEST_F(SheetsTest, EachLabelsTextStartsAtItsCornerOnThePage) {
  const double mm = 72 / 25.4;
  expect_placed(
      *this, kOnlyTestSheets,
      {"Rondo TWO",
       "--cpi=17.1 --lpi=8",
       "595.276 x 841.89 pts (A4)",
       mm,
       {{10 * mm, 10 * mm}, {70 * mm, 10 * mm}, {10 * mm, 100 * mm}, {70 * mm, 100 * mm}}});
  expect_placed(
      *this, kOnlyTestSheets,
      {"Testa T200", "--cpi=10", "612 x 792 pts (letter)", 4.5, grid(3, 10, 13.5, 36, 198, 72)});
}

// gLabels' own sheets, where glabels-data is installed, each at another pitch.
TEST_F(SheetsTest, RealSheetsLabelByLabel) {
  if (!fs::exists("/usr/share/libglabels-3.0/templates/avery-iso-templates.xml"))
    GTEST_SKIP() << "glabels-data is not installed";
  const std::string system = "XDG_DATA_DIRS=/usr/share XDG_DATA_HOME=/nonexistent ";
  const SheetOnPaper sheets[] = {
      {"Avery L7160", "", "595.276 x 841.89 pts (A4)", 5, grid(3, 7, 21.2, 43.9, 187.2, 108)},
      {"Avery 5160", "--cpi=12 --lpi=8", "612 x 792 pts (letter)", 4.5,
       grid(3, 10, 11.25, 36, 200.25, 72)},
      {"Zweckform 3475", "--cpi=16.67 --lpi=6", "595.276 x 841.89 pts (A4)", 0,
       grid(3, 8, 0, 12.566, 198.57, 102.121)},
  };
  for (const SheetOnPaper& sheet : sheets) expect_placed(*this, system, sheet);
}

}  // namespace
