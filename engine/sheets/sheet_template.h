#pragma once
// A label sheet as its maker sells it, described by a template file: the paper, the shape
// and size of one label, the margin inside which text belongs, and where the labels lie.
// Every length is in points (1/72 inch), the unit the files default to.
#include <string>
#include <vector>

/// A grid of labels on the sheet; a sheet may have several.
struct SheetLayout {
  int nx = 0, ny = 0;     ///< labels across and down
  double x0 = 0, y0 = 0;  ///< the first label's top-left corner from the paper's
  double dx = 0, dy = 0;  ///< from one label's corner to the next one's, across and down
};

/// The shape of a label; text goes in its bounding box, inside the markup margin.
enum class LabelShape { rectangle, round, ellipse, cd };

/// One sheet of one maker.
struct SheetTemplate {
  std::string brand, part;  ///< "Avery", "L7160"
  std::string equiv;        ///< the part an alias takes everything else from; else empty
  std::string description;  ///< "Mailing labels"
  std::string paper;        ///< the paper's name ("A4", "US-Letter"), "Other" for its own
  double paper_width = 0, paper_height = 0;  ///< 0 while the paper's name is not resolved
  LabelShape shape = LabelShape::rectangle;
  double width = 0, height = 0;  ///< one label's bounding box
  double margin = 0;             ///< the markup margin, inside the label's edges
  std::vector<SheetLayout> layouts;

  /// "BRAND PART", the name a job gives the sheet by.
  std::string name() const { return brand + " " + part; }
};

/// A named paper size of the template files.
struct PaperSize {
  std::string id;
  double width = 0, height = 0;
};

/// What the template files hold, once read.
struct TemplateSet {
  std::vector<SheetTemplate> sheets;
  std::vector<PaperSize> papers;
  std::vector<std::string> faults;  ///< "FILE: line N: reason", one a file that is not XML
};

/// Points in one millimetre.
constexpr double PT_PER_MM = 72.0 / 25.4;
