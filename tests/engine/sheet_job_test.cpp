// A job whose format comes from a label sheet: slot 0, the sheet named, and the places of
// its labels that page outputs honour.
#include "engine/sheets/sheet_job.h"

#include <gtest/gtest.h>

#include "engine/job/page_setup.h"
#include "engine/job/sheet_places.h"
#include "engine/sheets/template_catalog.h"
#include "tests/engine/engine_fixture.h"

namespace {

class SheetJobTest : public EngineTest {
 protected:
  const TemplateSet set = load_templates({std::string(FIXTURES_DIR) + "/sheets"});
};

TEST_F(SheetJobTest, TheSheetGivesSlot0AndTheLabelsPlaces) {
  page_setup.cpi = 12;
  ASSERT_EQ(use_template(set, "rondo two"), "");
  EXPECT_EQ(modele, "Rondo TWO");
  EXPECT_EQ(FORMAT, 0);
  EXPECT_EQ(FORMATS, 1);
  EXPECT_EQ(libelle[0], "Rondo TWO 12x6");
  EXPECT_EQ(etilar[0], 2);
  EXPECT_EQ(maxetipag[0], 2);
  EXPECT_EQ(avtpagimp[0].size() % 4, 0u);  // line feeds only
  EXPECT_EQ(aprpagimp[0], "\\012");
  ASSERT_TRUE(sheet_places);
  EXPECT_NEAR(sheet_places->paper_width_pt, 210 * PT_PER_MM, 1e-6);
  EXPECT_NEAR(sheet_places->paper_height_pt, 297 * PT_PER_MM, 1e-6);
  EXPECT_NEAR(sheet_places->margin_pt, PT_PER_MM, 1e-6);
  // Numbered as the run numbers a page's labels: the top pair first, whatever the order of
  // the layouts in the file.
  const double want[][2] = {{10, 10}, {70, 10}, {10, 100}, {70, 100}};
  ASSERT_EQ(sheet_places->origins.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(sheet_places->origins[k].x_pt, want[k][0] * PT_PER_MM, 1e-6) << k;
    EXPECT_NEAR(sheet_places->origins[k].y_pt, want[k][1] * PT_PER_MM, 1e-6) << k;
  }
  forget_sheet();
  EXPECT_EQ(modele, "");
  EXPECT_FALSE(sheet_places);
  EXPECT_EQ(drift_line(), "");
}

TEST_F(SheetJobTest, AnUnknownSheetChangesNothing) {
  libelle[0] = "Mien";
  EXPECT_EQ(use_template(set, "Testa T300"),
            "Modele inconnu : Testa T300 (voulez-vous dire Testa T100, Testa T200, Testa T100B ?)");
  EXPECT_EQ(libelle[0], "Mien");
  EXPECT_EQ(FORMATS, 0);
  EXPECT_FALSE(sheet_places);
  EXPECT_EQ(use_template(TemplateSet{}, "Testa T100"),
            "Pas de modeles de planches installes (apt install glabels-data)");
}

}  // namespace
