#pragma once
// What F3 shows at the Presentation step: the first labels of the first sheet, filled from
// the first records (or the texts typed for screen labels) by the printing run itself, so
// that they are what will print, each line that runs past the label's right edge marked.
#include <cstddef>
#include <string>
#include <vector>

/// One label of the preview.
struct PreviewLabel {
  std::vector<std::string> lines;  ///< its lines, in the screen's characters, C at most
  std::vector<bool> too_long;      ///< the line had more than the label's width to show
};

/// The first labels of the job's first sheet, at most most of them (a sheet's, when the
/// format gives rows a page), in the order the run places them: row by row, the labels
/// across. Empty when the format has no label or the data no record.
std::vector<PreviewLabel> preview_labels(std::size_t most);
