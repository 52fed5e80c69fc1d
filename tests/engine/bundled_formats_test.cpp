// The formats bundled in examples/formats.txt are right for the sheet each names, at the
// pitch each names: every label's text, as a printer at that pitch puts it, lies inside
// that label on the real sheet (gLabels' dimensions of it).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sheets/sheet_format.h"
#include "engine/sheets/template_catalog.h"
#include "tests/engine/engine_fixture.h"

namespace {

// What a format's name says of its sheet, and where the printer's first cell lies.
struct Bundled {
  const char* format;
  const char* sheet;       ///< its template; null for continuous labels, given by hand below
  double left_in, top_in;  ///< the printer's first cell from the paper's corner
};
const Bundled kBundled[] = {
    {"A4 3x8 70x36mm 12cpi 5.644lpi", "Zweckform 3475", 0, 0},
    {"A4 2x7 99x38mm 10cpi 6lpi", "Avery L7163", 0, 0},
    // Continuous labels of 3 1/2 x 1 7/16 in, 1 1/2 in apart, the form set at a label's top.
    {"Continu 89x36mm 10cpi 6lpi", nullptr, 0, 0},
    // PCL: the page starts 1/4 in from the paper's left edge, below a top margin of 1/2 in.
    {"Laser PCL A4 L7160 10cpi 6lpi", "Avery L7160", 0.25, 0.5},
};

SheetTemplate continuous_89x36() {
  SheetTemplate t;
  t.width = 3.5 * 72;
  t.height = (1 + 7.0 / 16) * 72;
  t.layouts.push_back({1, 10, 0, 0, 0, 1.5 * 72});
  return t;
}

// The number the name writes before unit ("12cpi"); 0 when it writes none.
double named_pitch(const std::string& name, const char* unit) {
  const std::size_t end = name.find(unit);
  if (end == std::string::npos) return 0;
  const std::size_t start = name.find_last_not_of("0123456789.", end - 1) + 1;
  return start < end ? std::stod(name.substr(start, end - start)) : 0;
}

class BundledFormatsTest : public EngineTest {};

TEST_F(BundledFormatsTest, EachLabelsTextLiesInsideItsLabel) {
  const TemplateSet installed = load_templates({"/usr/share/libglabels-3.0/templates"});
  format_name = std::string(EXAMPLES_DIR) + "/formats.txt";
  ASSERT_TRUE(open_formats());
  ASSERT_EQ(read_formats(), static_cast<int>(std::size(kBundled)));
  for (int slot = 1; slot <= MAXFORMAT; ++slot) {
    const std::string name = libelle[slot].substr(0, libelle[slot].find_last_not_of(' ') + 1);
    SCOPED_TRACE(name);
    const Bundled* b = std::find_if(std::begin(kBundled), std::end(kBundled),
                                    [&](const Bundled& x) { return name == x.format; });
    ASSERT_NE(b, std::end(kBundled));
    SheetTemplate t = continuous_89x36();
    if (b->sheet) {
      const SheetTemplate* found = find_template(installed, b->sheet);
      if (!found) continue;  // glabels-data is not installed
      t = *found;
    }
    const double cw = 72 / named_pitch(name, "cpi"), lh = 72 / named_pitch(name, "lpi");
    ASSERT_GT(cw, 0);
    ASSERT_GT(lh, 0);
    const SheetGrid g = sheet_grid(t);
    EXPECT_EQ(etilar[slot], g.across);
    if (b->sheet) {
      EXPECT_EQ(maxetipag[slot], g.down);
    }
    // The line feeds of the page string before the first row.
    const std::string before_page = avtpage[slot].value_or("");
    const long top = std::count(before_page.begin(), before_page.end(), '\n');
    constexpr double kSlack = 0.5 * PT_PER_MM;
    for (std::size_t k = 0; k < g.corners.size(); ++k) {
      const long i = static_cast<long>(k) % g.across, j = static_cast<long>(k) / g.across;
      const double x =
          b->left_in * 72 + (marge[slot] + i * (maxcareti[slot] + maxintetihor[slot])) * cw;
      const double y = b->top_in * 72 + (top + j * (maxligeti[slot] + maxintetiver[slot])) * lh;
      const LabelCorner& c = g.corners[k];
      EXPECT_GE(x, c.x - kSlack) << "label " << k + 1;
      EXPECT_GE(y, c.y - kSlack) << "label " << k + 1;
      EXPECT_LE(x + maxcareti[slot] * cw, c.x + t.width + kSlack) << "label " << k + 1;
      EXPECT_LE(y + maxligeti[slot] * lh, c.y + t.height + kSlack) << "label " << k + 1;
    }
  }
}

}  // namespace
