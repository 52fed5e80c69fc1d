#include "term/preview_screen.h"

#include <algorithm>
#include <string>

#include "console/console_terminal.h"
#include "console/screen_charset.h"
#include "engine/job/formats.h"
#include "engine/run/preview.h"
#include "term/term_keys.h"
#include "term/term_screen.h"

namespace {

// As the field list does: the terminal's alternate screen keeps what lies under the
// preview, and the cursor with it (ESC [ ? 1049 h takes it, ESC [ ? 1049 l gives it back).
constexpr const char* take_alternate = "\x1b[?1049h";
constexpr const char* leave_alternate = "\x1b[?1049l";

constexpr const char* title = " Apercu : les premieres etiquettes (> ligne trop longue) ";
constexpr const char* keys_help = " Une touche : retour ";
constexpr const char* none = " Pas d'etiquette a montrer : pas d'enregistrement ou format vide";

// ESC [ row ; col H: the cursor to row, col (from 1).
std::string at(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// The frame of one label, width columns inside, at row, col: corners, "+" edges, "*"
// sides, a line too long ending in ">" instead.
std::string label_frame(const PreviewLabel& label, int row, int col, int width) {
  std::string frame = at(row, col) + "!" + std::string(static_cast<std::size_t>(width), '+') + "\"";
  for (std::size_t i = 0; i < label.lines.size(); ++i) {
    std::string text = console::visible(label.lines[i]);
    text.resize(static_cast<std::size_t>(width), ' ');
    frame += at(row + 1 + static_cast<int>(i), col) + "*" + text + (label.too_long[i] ? ">" : "*");
  }
  const int bottom = row + 1 + static_cast<int>(label.lines.size());
  return frame + at(bottom, col) + "#" + std::string(static_cast<std::size_t>(width), '+') + "$";
}

// The whole preview as one text, written at once.
std::string preview_text(const std::vector<PreviewLabel>& labels, long across, console::Size s) {
  std::string text = take_alternate + std::string("\x1b[H\x1b[2J") + at(1, 1) + title;
  if (labels.empty()) text += at(3, 1) + none;
  const int lines = labels.empty() ? 0 : static_cast<int>(labels[0].lines.size());
  const int width = std::clamp(static_cast<int>(maxcareti[FORMAT]), 1, s.cols - 2);
  const long fit_across = std::max(1, s.cols / (width + 3));
  const long shown_across = std::min(across, fit_across);
  const int fit_down = std::max(1, (s.rows - 2) / (lines + 2));
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const long row = static_cast<long>(k) / std::max(across, 1L);
    const long col = static_cast<long>(k) % std::max(across, 1L);
    if (col >= shown_across || row >= fit_down) continue;
    text += label_frame(labels[k], 2 + static_cast<int>(row) * (lines + 2),
                        1 + static_cast<int>(col) * (width + 3), width);
  }
  return text + at(s.rows, 1) + keys_help + at(s.rows, s.cols);
}

}  // namespace

void show_preview() {
  console::Size s = console::screen_size();
  s = {std::max(s.rows, 24), std::max(s.cols, 80)};
  const long across = std::max<long>(etilar[FORMAT], 1);
  const int lines = std::max<int>(maxligeti[FORMAT], 1);
  // No more labels than the screen can show: a sheet's first rows.
  const long down = std::max(1, (s.rows - 2) / (lines + 2));
  const std::vector<PreviewLabel> labels = preview_labels(static_cast<std::size_t>(across * down));
  const std::string text = preview_text(labels, across, s);
  const auto draw = [&text] { out(text); };
  console::set_exit_bytes(leave_alternate);
  console::set_repaint_hook(draw);
  draw();
  int car = 1;
  readchar(&car);
  console::set_repaint_hook({});
  out(leave_alternate);
  console::set_exit_bytes("");
}
