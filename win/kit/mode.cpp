/*
 * Works out a PC video mode from the terminal's size, its input and output, and the TERM and
 * NO_COLOR variables, which scmode reads afresh at each call.
 */
#include "win/kit/mode.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "console/console_terminal.h"

bool terminal_has_colours(const char* term, const char* no_color) {
  // An empty NO_COLOR counts as unset.
  if (no_color && *no_color) return false;
  std::string_view t = term ? term : "";
  // The DEC terminals and the "dumb" entry have no colours; every emulator in use does.
  return !t.empty() && t != "dumb" && !t.starts_with("vt");
}

int video_mode(bool is_terminal, int rows, int cols, bool colours) {
  if (!is_terminal) return 0;
  // Size is tested before colours, so a 24 x 80 colour terminal gives 1, not 3.
  if (rows < 25 || cols < 80) return 1;
  return colours ? 3 : 7;
}

int scmode(int* mode, int* columns, int* page) {
  bool tty = isatty(STDOUT_FILENO) && isatty(console::input_fd());
  console::Size size = console::screen_size();
  bool colours = terminal_has_colours(std::getenv("TERM"), std::getenv("NO_COLOR"));
  int m = video_mode(tty, size.rows, size.cols, colours);
  if (mode) *mode = m;
  if (columns) *columns = m == 3 || m == 7 ? 80 : 40;
  if (page) *page = 0;
  return m == 7 || m == 0 ? 0 : 1;
}
