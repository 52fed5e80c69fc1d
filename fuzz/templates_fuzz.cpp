// Label-sheet template files as anyone may have written them: reading never crashes,
// hangs or overruns, keeps only sheets that can be placed, and the format derived from any
// of them at a pitch stays inside what a row line and a label's stores hold.
#include <cstdint>
#include <string_view>

#include "engine/job/sheet.h"
#include "engine/sheets/sheet_format.h"
#include "engine/sheets/template_file.h"
#include "fuzz/support.h"

namespace {

constexpr int kRowLimit = 254;

void check(const SheetTemplate& t) {
  if (t.brand.empty() || t.part.empty()) fuzz::fail("a sheet kept without its name");
  if (!t.equiv.empty()) return;  // an alias is placed by the sheet it names
  if (t.width <= 0 || t.height <= 0 || t.layouts.empty()) fuzz::fail("a sheet kept unplaced");
  const SheetGrid g = sheet_grid(t);
  if (g.across < 1 || static_cast<std::size_t>(g.across) * g.down != g.corners.size())
    fuzz::fail("the grid does not number every label once");
  for (const Pitch p : {Pitch{10, 6}, Pitch{17.1, 8}}) {
    const DerivedFormat f = derive_format(t, p, kRowLimit);
    if (f.chars < 1 || f.lines < 1 || f.lines > MAX_LABEL_LINES)
      fuzz::fail("a label that holds nothing, or more lines than the stores");
    if (f.margin < 0 || f.blanks < 0 || f.gap_lines < 0 || f.top_lines < 0 ||
        f.margin > BLANKS_MAX || f.blanks > BLANKS_MAX)
      fuzz::fail("a margin or gap out of bounds");
    // (More labels across than a line has characters cannot fit, whatever the format.)
    if (f.across * f.chars <= kRowLimit &&
        f.margin + f.across * f.chars + (f.across - 1) * f.blanks > kRowLimit)
      fuzz::fail("a row longer than a line");
    if (!(f.drift_mm >= 0)) fuzz::fail("no drift measured");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TemplateSet set;
  read_template_text(std::string_view(reinterpret_cast<const char*>(data), size), "f.xml", set);
  for (const SheetTemplate& t : set.sheets) check(t);
  return 0;
}
