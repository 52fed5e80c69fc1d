#include "win/help_window.h"

#include "win/help_text.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"
#include "win/query_at.h"

namespace {

void write_page(const HelpPage& page) {
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    bool line_end = i + 1 < page.lines.size() || page.last_line_end;
    wnprintf("%s%s", page.lines[i], line_end ? "\n" : "");
  }
}

// Takes a line where the page ended; what is typed is only echoed.
void wait_answer() {
  query(29);
}

}  // namespace

int ecran_aide(int dev) {
  WINDOW* win = wncreate(23, 78, ATTR_HELP);
  if (!win) kit_failure(__LINE__);
  BORDER border{STYLE_SINGLE, ATTR_WINDOW, 0, " Tavu.          Aide interactive ", ATTR_TITLE};
  if (!wndsplay(win, WHERE{dev, 0, 1, 1}, border)) kit_failure(__LINE__);
  write_page(help_pages[0]);
  wait_answer();
  // The window is not cleared: the blanks that end page 2's lines cover page 1.
  wncurmov(0, 0);
  write_page(help_pages[1]);
  wait_answer();
  // Page 3 starts where the answer to page 2 left the cursor and scrolls up to the end.
  write_page(help_pages[2]);
  wait_answer();
  wnremove(win);
  wndstroy(win);
  return 0;
}
