// The page geometry as the long options and the settings file's [impression] give it: the
// values each key takes, the refusals, which source holds, and the lines that save them.
#include "engine/job/page_setup.h"

#include <string>

#include "engine/job/long_options.h"
#include "engine_fixture.h"

namespace {

using PageSetupTest = EngineTest;

// Each row goes alone through set_page_option, whose returned string is the whole verdict: empty
// when the value is taken, otherwise the exact message shown to the user.
TEST_F(PageSetupTest, ValuesTakenAndRefused) {
  struct Case {
    const char* key;
    const char* value;
    const char* refusal;  // empty when taken
  };
  // The refused rows sit at the edges of the rules: 0 and 101 lie just outside 1 to 100, "12,5"
  // has a comma for its point, "1e1" is refused although it would be 10, 100x5mm has a height
  // under 10, and in "1,200" only Y is out of range. An unknown key gets a message of its own,
  // with no expected values.
  const Case cases[] = {
      {"cpi", "11.9743", ""},
      {"cpi", " 17 ", ""},
      {"lpi", "5.6444", ""},
      {"papier", "letter", ""},
      {"papier", "100x150mm", ""},
      {"papier", "99.5X36MM", ""},
      {"decalage", "-1.5,2", ""},
      {"decalage", "0, 0", ""},
      {"pdf", "1", ""},
      {"cpi", "0", "Option cpi refusee : 0 (attendu : un nombre de 1 a 100)"},
      {"cpi", "101", "Option cpi refusee : 101 (attendu : un nombre de 1 a 100)"},
      {"cpi", "12,5", "Option cpi refusee : 12,5 (attendu : un nombre de 1 a 100)"},
      {"cpi", "1e1", "Option cpi refusee : 1e1 (attendu : un nombre de 1 a 100)"},
      {"lpi", "", "Option lpi refusee :  (attendu : un nombre de 1 a 100)"},
      {"lpi", "nan", "Option lpi refusee : nan (attendu : un nombre de 1 a 100)"},
      {"papier", "B5",
       "Option papier refusee : B5 (attendu : A4, A5, A3, Letter, Legal ou LxHmm de 10 a 2000 mm)"},
      {"papier", "100x5mm",
       "Option papier refusee : 100x5mm (attendu : A4, A5, A3, Letter, Legal ou LxHmm de 10 a "
       "2000 mm)"},
      {"papier", "100x150",
       "Option papier refusee : 100x150 (attendu : A4, A5, A3, Letter, Legal ou LxHmm de 10 a "
       "2000 mm)"},
      {"decalage", "3", "Option decalage refusee : 3 (attendu : X,Y en mm, de -100 a 100)"},
      {"decalage", "1,200", "Option decalage refusee : 1,200 (attendu : X,Y en mm, de -100 a 100)"},
      {"pdf", "oui", "Option pdf refusee : oui (attendu : 0 ou 1)"},
      {"marges", "2", "Option inconnue : marges"},
  };
  for (const Case& c : cases) {
    // Without this, a cpi taken by an earlier row would still be set, and the empty
    // page_settings_lines() expected after a refusal would fail.
    reset_state();
    const PageSetup before = page_setup;
    const std::string why = set_page_option(c.key, c.value, PageSource::settings);
    EXPECT_EQ(why, c.refusal) << c.key << "=" << c.value;
    // A refused value leaves the geometry as it was.
    if (!why.empty()) {
      EXPECT_EQ(page_settings_lines(), "") << c.key << "=" << c.value;
      EXPECT_EQ(page_setup.cpi, before.cpi);
    }
  }
}

TEST_F(PageSetupTest, SizesInPointsAndTheLinesSaved) {
  // With no option set the sheet is 210 x 297 mm; at 72 points to 25.4 mm the width is about
  // 595.28 pt.
  EXPECT_DOUBLE_EQ(paper_width_pt(), 210 * 72 / 25.4);
  EXPECT_DOUBLE_EQ(paper_height_pt(), 297 * 72 / 25.4);
  EXPECT_EQ(page_settings_lines(), "");
  ASSERT_EQ(set_page_option("papier", "99.5x36mm", PageSource::settings), "");
  ASSERT_EQ(set_page_option("cpi", "11.9743", PageSource::settings), "");
  ASSERT_EQ(set_page_option("decalage", "-1.5,2", PageSource::settings), "");
  ASSERT_EQ(set_page_option("pdf", "1", PageSource::settings), "");
  EXPECT_DOUBLE_EQ(paper_width_pt(), 99.5 * 72 / 25.4);
  EXPECT_DOUBLE_EQ(page_setup.offset_y_mm, 2);
  // The lines follow an order of their own, not that of the calls: papier was set first, yet cpi
  // leads. lpi, never set, has no line.
  EXPECT_EQ(page_settings_lines(), "cpi=11.9743\npapier=99.5x36mm\ndecalage=-1.5,2\npdf=1\n");
  ASSERT_EQ(set_page_option("papier", "legal", PageSource::settings), "");
  // The name is kept in its listed spelling, not as typed.
  EXPECT_EQ(page_setup.paper, "Legal");
}

TEST_F(PageSetupTest, TheCommandLineHoldsOverTheSettingsFile) {
  EXPECT_EQ(take_long_option("--cpi=12"), LongWord::taken);
  EXPECT_EQ(take_long_option("--cpi=15"), LongWord::taken);  // the leftmost counts
  EXPECT_EQ(take_long_option("--pdf"), LongWord::taken);
  // An empty string here means the value is valid, not that it is used: cpi stays at the command
  // line's 12, while lpi, which no long option gave, becomes 8.
  EXPECT_EQ(set_page_option("cpi", "17", PageSource::settings), "");
  EXPECT_EQ(set_page_option("lpi", "8", PageSource::settings), "");
  EXPECT_EQ(page_setup.cpi, 12);
  EXPECT_EQ(page_setup.lpi, 8);
  EXPECT_TRUE(page_setup.pdf);
  struct Word {
    const char* word;
    const char* line;
  };
  const Word refused[] = {
      {"--cpi=0", "tavuunx: option refusee : --cpi=0 (attendu : un nombre de 1 a 100)\n"},
      {"--cpi", "tavuunx: option refusee : --cpi (attendu : une valeur)\n"},
      {"--pdf=1", "tavuunx: option refusee : --pdf=1 (attendu : aucune valeur)\n"},
      {"--decalage=x,1",
       "tavuunx: option refusee : --decalage=x,1 (attendu : X,Y en mm, de -100 a 100)\n"},
  };
  // A bad value is refused even for a key already held, as --cpi=0 is here after --cpi=12.
  for (const Word& w : refused) {
    EXPECT_EQ(take_long_option(w.word), LongWord::refused) << w.word;
    EXPECT_EQ(refusal_line("tavuunx", w.word, LongWord::refused), w.line);
  }
  EXPECT_EQ(page_setup.cpi, 12);
  // The reset also drops the command line's hold on cpi, so the same settings value of 17 now
  // applies.
  reset_state();
  EXPECT_EQ(set_page_option("cpi", "17", PageSource::settings), "");
  EXPECT_EQ(page_setup.cpi, 17);
}

}  // namespace
