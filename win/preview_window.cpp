#include "win/preview_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen_charset.h"
#include "engine/job/formats.h"
#include "engine/run/preview.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"

namespace {

// The screen's 25 rows and 80 columns, less the window's frame.
constexpr int ROWS = 23;
constexpr int WIDTH = 78;
// Code page 437: \202 e acute, \212 e grave; \332 \277 \300 \331 the corners, \304 and
// \263 the edges of a single frame, \257 the "»" that marks a line too long.
constexpr const char* title = " Aper\207u : les premi\212res \202tiquettes (\257 trop longue) ";
constexpr const char* keys_help = " Une touche : retour ";

// The frame of one label, width columns inside, at row, col of the window.
void show_label(const PreviewLabel& label, int row, int col, int width) {
  const std::string edge(static_cast<std::size_t>(width), '\304');
  wncurmov(row, col);
  wnprintf("\332%s\277", edge.c_str());
  for (std::size_t i = 0; i < label.lines.size(); ++i) {
    wncurmov(row + 1 + static_cast<int>(i), col);
    // A control byte of the data would move the cursor or ring: it shows as "?".
    wnprintf("\263%-*.*s%c", width, width, console::visible(label.lines[i]).c_str(),
             label.too_long[i] ? '\257' : '\263');
  }
  wncurmov(row + 1 + static_cast<int>(label.lines.size()), col);
  wnprintf("\300%s\331", edge.c_str());
}

}  // namespace

void preview_window(int dev) {
  const long across = std::max<long>(etilar[FORMAT], 1);
  const int lines = std::max<int>(maxligeti[FORMAT], 1);
  const int width = std::clamp(static_cast<int>(maxcareti[FORMAT]), 1, WIDTH - 3);
  const long fit_across = std::max(1, WIDTH / (width + 3));
  // Never the last row: writing its last cell would scroll the window.
  const int fit_down = std::max(1, (ROWS - 1) / (lines + 2));
  const std::vector<PreviewLabel> labels =
      preview_labels(static_cast<std::size_t>(across * fit_down));
  WINDOW* win = wncreate(ROWS, WIDTH, ATTR_WINDOW);
  if (!win) kit_failure(__LINE__);
  BORDER border{STYLE_SINGLE_TWO_TITLES, ATTR_WINDOW, 0, title, ATTR_TITLE, keys_help, ATTR_WINDOW};
  if (!wndsplay(win, WHERE{dev, 0, 1, 1}, border)) kit_failure(__LINE__);
  wnselect(win);
  wncursor(win);
  if (labels.empty()) {
    wncurmov(0, 1);
    wnprintf("Pas d'\202tiquette \205 montrer : pas d'enregistrement ou format vide");
  }
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const long row = static_cast<long>(k) / across, col = static_cast<long>(k) % across;
    if (col >= fit_across || row >= fit_down || lines + 2 > ROWS - 1) continue;
    show_label(labels[k], static_cast<int>(row) * (lines + 2), static_cast<int>(col) * (width + 3),
               width);
  }
  wncurmov(0, 0);
  int ch = 0, scan = 0;
  kbread(&ch, &scan);
  wnremove(win);
  wndstroy(win);
}
