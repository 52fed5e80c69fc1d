// Label-sheet templates: gLabels' file format read with expat, the catalogue of sheets,
// and the formats derived from a sheet at a pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/job/sheet.h"
#include "engine/sheets/length.h"
#include "engine/sheets/sheet_format.h"
#include "engine/sheets/template_catalog.h"
#include "engine/sheets/template_file.h"

namespace {

const std::string kFixtures = std::string(FIXTURES_DIR) + "/sheets";
const std::string kSystemTemplates = "/usr/share/libglabels-3.0/templates";

const TemplateSet& fixture_set() {
  static const TemplateSet set = load_templates({kFixtures});
  return set;
}

const SheetTemplate& sheet(const std::string& name) {
  const SheetTemplate* t = find_template(fixture_set(), name);
  if (!t) throw std::runtime_error("no sheet " + name);
  return *t;
}

double mm(double pt) {
  return pt / PT_PER_MM;
}

TEST(SheetLength, UnitsAndRefusals) {
  const struct {
    const char* text;
    std::optional<double> pt;
  } cases[] = {
      {"10", 10},
      {"1in", 72},
      {"25.4mm", 72},
      {"2.54cm", 72},
      {"6pc", 72},
      {" 3pt ", 3},
      {"-2mm", -2 * PT_PER_MM},
      {"", {}},
      {"mm", {}},
      {"1km", {}},
      {"1 2", {}},
      {"1e400", {}},
      {"nan", {}},
      {"inf", {}},
      {"1e7in", {}},
      {"0x10", {}},
  };
  for (const auto& c : cases) {
    const auto got = length_pt(c.text);
    ASSERT_EQ(got.has_value(), c.pt.has_value()) << c.text;
    if (got) {
      EXPECT_NEAR(*got, *c.pt, 1e-9) << c.text;
    }
  }
}

TEST(SheetTemplates, ReadsEachSheetOfTheFile) {
  const struct {
    const char* name;
    const char* paper;
    double paper_w, paper_h, w, h, margin;  // mm
    LabelShape shape;
    std::size_t layouts;
    SheetLayout first;  // mm
  } cases[] = {
      {"Testa T100", "A4", 210, 297, 70, 36, 2, LabelShape::rectangle, 1, {3, 8, 0, 4.5, 70, 36}},
      {"Testa T200",
       "US-Letter",
       215.9,
       279.4,
       66.675,
       25.4,
       1.5875,
       LabelShape::rectangle,
       1,
       {3, 10, 4.7625, 12.7, 69.85, 25.4}},
      {"Rondo R38", "A4", 210, 297, 38, 38, 3, LabelShape::round, 1, {4, 6, 20, 20, 45, 45}},
      {"Rondo TWO", "A4", 210, 297, 50, 20, 1, LabelShape::rectangle, 2, {2, 1, 10, 100, 60, 0}},
      {"Rondo P1", "Other", 100, 150, 90, 140, 0, LabelShape::rectangle, 1, {1, 1, 5, 5, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetTemplate& t = sheet(c.name);
    EXPECT_EQ(t.paper, c.paper);
    EXPECT_NEAR(mm(t.paper_width), c.paper_w, 1e-3);
    EXPECT_NEAR(mm(t.paper_height), c.paper_h, 1e-3);
    EXPECT_NEAR(mm(t.width), c.w, 1e-3);
    EXPECT_NEAR(mm(t.height), c.h, 1e-3);
    EXPECT_NEAR(mm(t.margin), c.margin, 1e-3);
    EXPECT_EQ(t.shape, c.shape);
    ASSERT_EQ(t.layouts.size(), c.layouts);
    const SheetLayout& l = t.layouts[0];
    EXPECT_EQ(l.nx, c.first.nx);
    EXPECT_EQ(l.ny, c.first.ny);
    EXPECT_NEAR(mm(l.x0), c.first.x0, 1e-3);
    EXPECT_NEAR(mm(l.y0), c.first.y0, 1e-3);
    EXPECT_NEAR(mm(l.dx), c.first.dx, 1e-3);
    EXPECT_NEAR(mm(l.dy), c.first.dy, 1e-3);
  }
  EXPECT_EQ(sheet("Testa T100").description, "Address labels");
}

TEST(SheetTemplates, AnAliasIsItsSheetUnderItsOwnPart) {
  const SheetTemplate& alias = sheet("testa   t100b");
  const SheetTemplate& real = sheet("Testa T100");
  EXPECT_EQ(alias.part, "T100B");
  EXPECT_EQ(alias.equiv, "T100");
  EXPECT_EQ(alias.width, real.width);
  ASSERT_EQ(alias.layouts.size(), 1u);
  EXPECT_EQ(alias.layouts[0].ny, 8);
  // Through another alias too; one naming no sheet, or only aliases in a circle, is none.
  const SheetTemplate& further = sheet("Testa T100C");
  EXPECT_EQ(further.width, real.width);
  EXPECT_EQ(further.equiv, "T100B");
  for (const char* none : {"Testa T999", "Testa T998", "Testa T997"})
    EXPECT_EQ(find_template(fixture_set(), none), nullptr) << none;
  EXPECT_TRUE(fixture_set().faults.empty());
}

TEST(SheetTemplates, ListsByBrandPartOrDescription) {
  const auto names = [](std::string_view text) {
    std::string all;
    for (const SheetTemplate* t : matching_templates(fixture_set(), text)) all += t->name() + ";";
    return all;
  };
  EXPECT_EQ(names("testa"), "Testa T100;Testa T100B;Testa T100C;Testa T200;");
  EXPECT_EQ(names("ROUND"), "Rondo R38;");
  EXPECT_EQ(names("t2"), "Testa T200;");
  EXPECT_EQ(names(""),
            "Rondo P1;Rondo R38;Rondo TWO;Testa T100;Testa T100B;Testa T100C;Testa T200;");
  EXPECT_EQ(names("nothing like it"), "");
}

TEST(SheetTemplates, NearestNames) {
  const auto near = [](std::string_view name) {
    std::string all;
    for (const std::string& n : nearest_template_names(fixture_set(), name)) all += n + ";";
    return all;
  };
  EXPECT_EQ(near("Testa T10"), "Testa T100;Testa T100B;Testa T100C;");
  EXPECT_EQ(near("R38"), "Rondo R38;");
  EXPECT_EQ(near("Rondo"), "");
  EXPECT_EQ(near("Avery L7160"), "");
}

// A file that is wrong in any way keeps what could be read and says where it went wrong.
TEST(SheetTemplates, BadFilesNeverCrash) {
  const std::string good =
      "<Template brand='B' part='1' size='A4'><Label-rectangle width='10' height='10'>"
      "<Layout nx='1' ny='1' x0='0' y0='0'/></Label-rectangle></Template>";
  const struct {
    const char* what;
    std::string xml;
    std::size_t sheets;
    bool fault;
  } cases[] = {
      {"cut short", "<G>" + good + "<Template brand='B' part='2' size='A4'><Label-rec", 1, true},
      {"not xml", "\x01\xff garbage <<<", 0, true},
      {"empty", "", 0, true},
      {"no labels across",
       "<G>" + good +
           "<Template brand='B' part='2' size='A4'>"
           "<Label-rectangle width='1' height='1'><Layout nx='0' ny='1' x0='0' "
           "y0='0'/></Label-rectangle></Template></G>",
       1, false},
      {"huge grid",
       "<G><Template brand='B' part='2' size='A4'><Label-rectangle width='1' "
       "height='1'><Layout nx='999' ny='999' x0='0' y0='0' dx='1' dy='1'/>"
       "</Label-rectangle></Template></G>",
       0, false},
      {"no step",
       "<G><Template brand='B' part='2' size='A4'><Label-rectangle width='1' "
       "height='1'><Layout nx='2' ny='1' x0='0' y0='0'/></Label-rectangle>"
       "</Template></G>",
       0, false},
      {"bad length",
       "<G><Template brand='B' part='2' size='A4'><Label-round radius='3furlong'>"
       "<Layout nx='1' ny='1' x0='0' y0='0'/></Label-round></Template></G>",
       0, false},
      {"no part",
       "<G><Template brand='B' size='A4'><Label-round radius='3'>"
       "<Layout nx='1' ny='1' x0='0' y0='0'/></Label-round></Template></G>",
       0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateSet set;
    read_template_text(c.xml, "f.xml", set);
    EXPECT_EQ(set.sheets.size(), c.sheets);
    ASSERT_EQ(set.faults.size(), c.fault ? 1u : 0u);
    if (c.fault) {
      EXPECT_EQ(set.faults[0].rfind("f.xml: ligne ", 0), 0u) << set.faults[0];
    }
  }
}

TEST(SheetGrid, LabelsOfSeveralLayoutsInRowsFromTheTop) {
  const SheetGrid g = sheet_grid(sheet("Rondo TWO"));
  EXPECT_EQ(g.across, 2);
  EXPECT_EQ(g.down, 2);
  const double want[][2] = {{10, 10}, {70, 10}, {10, 100}, {70, 100}};
  ASSERT_EQ(g.corners.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(mm(g.corners[k].x), want[k][0], 1e-6) << k;
    EXPECT_NEAR(mm(g.corners[k].y), want[k][1], 1e-6) << k;
  }
}

// Where a text printer at pitch p puts the first character of label k of format f, and
// how far that is from where the sheet has the label's text; the largest over the sheet.
double largest_miss(const SheetTemplate& t, const DerivedFormat& f, Pitch p, int margin, int blanks,
                    int top, int gap) {
  const SheetGrid g = sheet_grid(t);
  double most = 0;
  for (std::size_t k = 0; k < g.corners.size(); ++k) {
    const long i = static_cast<long>(k) % g.across, j = static_cast<long>(k) / g.across;
    const double x = (margin + i * (f.chars + blanks)) * 72.0 / p.cpi;
    const double y = (top + j * (f.lines + gap)) * 72.0 / p.lpi;
    most = std::max(
        {most, std::fabs(x - g.corners[k].x - t.margin), std::fabs(y - g.corners[k].y - t.margin)});
  }
  return mm(most);
}

// The derived format is the one of least drift: no other margin, blanks or lines between
// labels come nearer, and the drift it tells is the one it has.
TEST(DerivedFormat, DriftsLeastOfAllCellChoices) {
  for (const SheetTemplate& t : fixture_set().sheets) {
    for (const Pitch& p : standard_pitches()) {
      SCOPED_TRACE(t.name() + " at " + pitch_number(p.cpi) + " x " + pitch_number(p.lpi));
      const DerivedFormat f = derive_format(t, p, 254);
      EXPECT_NEAR(largest_miss(t, f, p, f.margin, f.blanks, f.top_lines, f.gap_lines), f.drift_mm,
                  1e-6);
      double least_x = std::numeric_limits<double>::infinity(), least_y = least_x;
      for (int a = 0; a <= 40; ++a)
        for (int b = 0; b <= 40; ++b) {
          if (f.margin + f.across * f.chars + (f.across - 1) * b > 254) continue;
          least_x = std::min(least_x, largest_miss(t, f, p, a, b, f.top_lines, f.gap_lines));
          if (f.down > 1 || b == 0)
            least_y = std::min(least_y, largest_miss(t, f, p, f.margin, f.blanks, a, b));
        }
      EXPECT_LE(f.drift_mm, std::max(least_x, least_y) + 1e-6);
      EXPECT_LE(f.margin + f.across * f.chars + (f.across - 1) * f.blanks, 254);
    }
  }
}

struct Expected {
  const char* name;
  Pitch pitch;
  int across, down, chars, lines, margin, blanks, gap_lines, top_lines;
  double drift_mm;
};

void expect_format(const SheetTemplate& t, const Expected& e) {
  SCOPED_TRACE(e.name);
  const DerivedFormat f = derive_format(t, e.pitch, 254);
  EXPECT_EQ(f.across, e.across);
  EXPECT_EQ(f.down, e.down);
  EXPECT_EQ(f.chars, e.chars);
  EXPECT_EQ(f.lines, e.lines);
  EXPECT_EQ(f.margin, e.margin);
  EXPECT_EQ(f.blanks, e.blanks);
  EXPECT_EQ(f.gap_lines, e.gap_lines);
  EXPECT_EQ(f.top_lines, e.top_lines);
  EXPECT_NEAR(f.drift_mm, e.drift_mm, 0.01);
}

// Worked by hand from the sheets' dimensions.
TEST(DerivedFormat, SheetsOfTheTests) {
  // 2 5/8 in is 30 characters at 12 cpi with 1/16 in inside each edge, and 2 3/4 in from one
  // label to the next is 33; the text's top, 9/16 in down, falls between two lines.
  expect_format(sheet("Testa T200"),
                {"Testa T200", {12, 6}, 3, 10, 30, 5, 3, 3, 1, 3, 4.5 / PT_PER_MM});
  // A label alone on its paper: 90 mm less no margin is 35 characters at 10 cpi, and its
  // 140 mm more lines than a label holds; its corner, 5 mm in, is 2.17 pt from line 1.
  expect_format(sheet("Rondo P1"),
                {"Rondo P1", {10, 6}, 1, 1, 35, 29, 2, 0, 0, 1, 2.173 / PT_PER_MM});
  // Round labels: text in the square around the circle, inside its margin. 45 mm is 10.63
  // lines: 11 a row drift 4.44 pt each, and the best first line halves the 22.2 pt spread.
  expect_format(sheet("Rondo R38"),
                {"Rondo R38", {10, 6}, 4, 6, 12, 7, 9, 6, 4, 5, 17.008 / PT_PER_MM});
}

TEST(DerivedFormat, LeastDriftingStandardPitch) {
  const LeastDrift best = least_drifting_pitch(sheet("Testa T200"), 254);
  for (const Pitch& p : standard_pitches())
    EXPECT_LE(best.drift_mm, derive_format(sheet("Testa T200"), p, 254).drift_mm + 1e-9);
  // Every pitch misses the top of the text by 1/16 in; 12 cpi alone puts each label's first
  // character where it belongs across.
  EXPECT_EQ(pitch_number(best.pitch.cpi), "12");
  EXPECT_EQ(pitch_number(best.pitch.lpi), "6");
}

TEST(DerivedFormat, RealSheets) {
  const TemplateSet set = load_templates({kSystemTemplates});
  if (set.sheets.empty()) GTEST_SKIP() << "glabels-data is not installed";
  const Expected cases[] = {
      // 63.5 x 38.1 mm, 3 x 7: 26 cells from one label to the next, 9 lines down.
      {"Avery L7160", {10, 6}, 3, 7, 23, 8, 4, 3, 1, 4, 2.6 / PT_PER_MM},
      // 2 5/8 x 1 in, 3 x 10 on Letter.
      {"Avery 5160", {10, 6}, 3, 10, 25, 5, 2, 3, 1, 3, 4.5 / PT_PER_MM},
      // 70 x 36 mm, 3 x 8, edge to edge: 8.5 lines a label at 6 lpi, far from any grid.
      {"Zweckform 3475", {10, 6}, 3, 8, 27, 8, 0, 1, 0, 3, 23.434 / PT_PER_MM},
  };
  for (const Expected& e : cases) {
    const SheetTemplate* t = find_template(set, e.name);
    ASSERT_NE(t, nullptr) << e.name;
    expect_format(*t, e);
  }
}

}  // namespace
