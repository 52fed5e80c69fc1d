#include "win/files_window.h"

#include "console/screen_charset.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/records/input.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"
#include "win/query_at.h"

int mn_fichiers(int dev, int row, int col, const std::optional<std::string>& pathname) {
  WINDOW* win = wncreate(3, 75, ATTR_WINDOW);
  if (!win) kit_failure(__LINE__);
  BORDER border{STYLE_SINGLE, ATTR_WINDOW, 0, " Fichiers ", ATTR_TITLE};
  if (!wndsplay(win, WHERE{dev, 0, row, col}, border)) kit_failure(__LINE__);
  // Code page 437: \202 is e acute.
  wnprintf("Fichier d'entr\202e  :                            D\202limiteur :\n");
  wnprintf("Fichier de sortie : ");
  wncursor(win);
  std::string name = console::file_name(query_at(0, 20, 19).text);
  switch (open_input(name, pathname)) {
    case InputKind::not_opened:
      wnprintf("\n\nPas de fichier...");  // from the end of the name: the window's last row
      break;
    case InputKind::delimited:
    case InputKind::empty_layout:
      // Nothing typed is an empty delimiter, not a default, unless the command line named
      // one. A Tab is typed as any character (the query ends only on Enter and keys
      // without one), so a tab-separated export needs nothing more.
      delimiteur = typed_delimiter(query_at(0, 60, 1).text);
      break;
    default:
      break;
  }
  outputfile = console::file_name(query_at(1, 20, 19).text);
  wnremove(win);
  wndstroy(win);
  return 0;
}
