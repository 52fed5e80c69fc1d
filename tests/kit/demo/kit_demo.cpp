// A small program drawn with the window kit, for the kit's end-to-end tests: two framed
// windows in colour with accented text, a line read with echo, then a menu chosen by an
// Alt key; what was chosen is shown until Enter. With "fail", a kit call fails after the
// windows are drawn, and the failure is reported as the windowed program reports it.

#include <cstdio>
#include <cstring>

#include "console/console_screen.h"
#include "win/kit/kit.h"

namespace {

int fail(int line) {
  screlease();  // so that the report stays on the user's screen
  std::fprintf(stderr, "kit_demo: b_wnerr = %d in line %d", b_wnerr, line);
  return b_wnerr;
}

}  // namespace

int main(int argc, char** argv) {
  console::start_screen();
  int mode = 0, columns = 0, page = 0;
  int dev = scmode(&mode, &columns, &page);
  if (mode != 3 && mode != 7) {
    std::printf("mode=%d columns=%d\n", mode, columns);
    return 200;
  }
  std::printf("Before the kit\n");

  WINDOW* a = wncreate(5, 30, 0x1e);  // yellow on blue
  if (!a || !wndsplay(a, WHERE{dev, 0, 2, 10}, BORDER{80, 3, 0, " Caf\x82 ", 0x70}))
    return fail(__LINE__);
  wnprintf("\x82\x8a\x85\x88\x8c\n");  // é è à ê î
  wnsetopt(a, 20, 0xce);               // yellow on red with the blink bit
  wnprintf("Blink\n");
  wnsetopt(a, 20, 0x1e);
  wnprintf("Name: ");

  WINDOW* b = wncreate(3, 20, 0x07);
  if (!b || !wndsplay(b, WHERE{dev, 0, 10, 40}, BORDER{577, 3, 0, " Haut ", 0x70, " Bas ", 3}))
    return fail(__LINE__);
  wnprintf("Single lines");
  if (argc > 1 && std::strcmp(argv[1], "fail") == 0) {  // a window higher than the screen
    WINDOW* tall = wncreate(43, 10, 7);
    if (!tall || !wndsplay(tall, WHERE{dev, 0, 1, 1}, BORDER{65, 3, 0, ""})) return fail(__LINE__);
  }

  wnselect(a);
  wncursor(a);
  char name[10];
  int scan = 0;
  wnquery(name, sizeof name, &scan);

  MENU* menu = mncreate(3, 12, 31, 112, 18, 29);
  if (!menu || !mnitmkey(menu, 0, 1, 0, "Aide", "Aa", 0) ||
      !mnitmkey(menu, 2, 1, 0, "Quitte", "Qq", 32) || !mnkey(menu, 0, 1, 0, 16, 25, 0) ||
      !mnkey(menu, 2, 1, 0, 30, 57, 0) || !mnkey(menu, 0, 0, 27, 1, 0, 2) ||
      !mndsplay(menu, WHERE{dev, 0, 15, 5}, BORDER{65, 3, 0, "Menu", 3}))
    return fail(__LINE__);
  int row = 0, col = 0, ch = 0;
  if (mnread(menu, 0, 1, &row, &col, &ch, &scan, 3) != 0) return fail(__LINE__);

  wncurmov(4, 0);  // the window beneath is current again
  wnprintf("row=%d scan=%d name=%s", row, scan, name);
  wnquery(name, sizeof name, &scan);
  wndstroy(b);
  wndstroy(a);
  return 0;
}
