#include "win/tavu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console_terminal.h"
#include "console/term_type.h"
#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/records/presentation.h"
#include "engine/run/run.h"
#include "engine/settings/settings.h"
#include "engine/sheets/sheet_job.h"
#include "win/files_window.h"
#include "win/formats_path.h"
#include "win/formats_window.h"
#include "win/help_window.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/menu_window.h"
#include "win/presentation_window.h"
#include "win/run_place.h"
#include "win/usage.h"

namespace {

// What main holds for the whole run.
struct Session {
  int dev = 0;
  MENU* menu = nullptr;                     // the main menu, with the message line
  std::optional<std::string> pathname;      // first argument: the record layout file
  std::optional<std::string> displacement;  // second argument: "d=xxx"
  int row = 1, col = 1;                     // the last chosen item
  int showrow = 0, showcol = 0;             // where the chosen step's window goes
  bool done = false;
};

bool text_mode_80(int mode) {
  return mode == 2 || mode == 3 || mode == 7;
}

void formats_step(const Session& s) {
  if (!open_formats()) show_message(s.menu, "Pas de formats ...");
  int rrow = 0, rcol = 0;
  mn_format(s.dev, s.showrow, s.showcol, &rrow, &rcol);
  FORMATS = 1;
  FORMAT = rrow;
  if (FORMAT == 0) FORMATS = wn_format_crea(s.dev, s.showrow, s.showcol);
  forget_sheet();  // whatever was chosen or typed, the format is no longer --modele's
  close_formats();
  // The reports of malformed lines went to the terminal over the windows, to be read
  // while choosing; now the menu is drawn whole again.
  if (isatty(STDERR_FILENO)) scredraw();
}

void files_step(const Session& s) {
  mn_fichiers(s.dev, s.showrow, s.showcol, s.pathname);
  FICHIER = inputfile != "ECRAN" && !pinput ? 0 : 1;
}

void presentation_step(const Session& s) {
  PRESENTATION = 0;
  if (FORMATS != 1) return;
  if (inputfile == "ECRAN") {
    PRESENTATION = tavu_ecran(s.dev, s.showrow, s.showcol);
    return;
  }
  // Names of fields are looked up in the header of the data file as the run reads it,
  // after the displacement of fixed records.
  deplacement = displacement_of(s.displacement);
  load_header();
  PRESENTATION = tavu_champ(s.dev, s.showrow, s.showcol);
}

// Labels printed to a terminal (this very one through /dev/tty, say) stand over the
// windows. Any character device is taken for one: drawing again after a printer costs a
// repaint, and looking closer would mean opening the device once more.
bool wrote_to_device() {
  struct stat st;
  return stat(outputfile.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// With -e, the job is saved once its labels are out, as tavuunx saves it.
bool save_job(MessagePlace& place, long imprimees) {
  if (!writefile || write_settings(imprimees)) return true;
  place.refuse(
      "Erreur \x82"
      "criture fichier BATCH");
  return false;
}

void execution_step(const Session& s) {
  if (FICHIER == 0) {
    show_message(s.menu, "Fichiers omis..");
  } else if (FORMATS == 0) {
    show_message(s.menu, "Formats omis...");
  } else if (PRESENTATION == 0) {
    show_message(s.menu, "Presentation omise..");
  } else {
    MenuMessagePlace place(s.menu, s.dev);
    execution(place, RunSteps{s.displacement,
                              [&place](long imprimees) { return save_job(place, imprimees); }});
    if (wrote_to_device()) scredraw();
  }
}

void run_step(Session& s) {
  switch (s.row) {
    case AIDE:
      ecran_aide(s.dev);
      break;
    case FORMAT_ROW:
      formats_step(s);
      break;
    case FICHIERS:
      files_step(s);
      break;
    case PRESENTATION_ROW:
      presentation_step(s);
      break;
    case EXECUTION:
      execution_step(s);
      break;
    case QUITTE:
      s.done = true;
      break;
    default:
      break;
  }
}

// --ouvrir: every step filled from the saved job. The layout file and the displacement
// named on the command line hold over the saved ones; the saved ones become the job's,
// for a Files step or a printing run.
bool open_saved_job(Session& s) {
  deplacement_named = s.displacement.has_value();
  if (load_job(*ouvrir_option, false) != Loaded::ready) return false;
  if (!s.pathname) s.pathname = formatfile;
  if (!s.displacement && FIXED) s.displacement = "d=" + std::to_string(deplacement);
  return true;
}

// The fresh job of a new program: every field store empty, no attribute set.
void start_job() {
  set_edition(windowed_edition);
  reset_state();
}

}  // namespace

int tavu_main(int argc, char** argv) {
  console::ignore_write_signals();
  start_job();
  int taken = take_leading_options(argc, argv);
  if (taken < 0) return 1;
  if (asked_help) return print_usage();
  if (asked_version) return print_version();
  std::string why;
  if (codage_option && !set_codage(*codage_option, why)) {
    std::fprintf(stderr, "tavu: %s\n", why.c_str());
    return 1;
  }
  build_format_name(argc > 0 ? argv[0] : nullptr);
  if (auto status = take_sheet_options("tavu", argc, argv, false)) return *status;
  Session s;
  const int first = 1 + taken;  // the old command line's first argument
  if (argc > first) s.pathname = argv[first];
  formatfile = s.pathname;  // the job's layout file, which no output may print over
  if (argc > first + 1) s.displacement = argv[first + 1];
  if (ouvrir_option && !open_saved_job(s)) return 1;

  int mode = 0, columns = 0, page = 0;
  s.dev = scmode(&mode, &columns, &page);
  if (!text_mode_80(mode)) {
    std::fputs("tavu: Ce programme tourne uniquement en 80 colonnes\n", stderr);
    std::fputs("      (modes 2, 3, et 7)\n", stderr);
    return 200;
  }
  // A terminal that cannot place the cursor would show the windows as a stream of codes.
  if (const char* term = std::getenv("TERM"); !console::cursor_addressing(term)) {
    std::fprintf(stderr, "tavu: le terminal (TERM=%s) ne sait pas placer le curseur\n",
                 term ? term : "");
    return 200;
  }
  int cur_row = 0, cur_col = 0, cur_top = 0, cur_bottom = 0;
  int hidden = sccurst(&cur_row, &cur_col, &cur_top, &cur_bottom);

  s.menu = create_main_menu(s.dev);
  while (!s.done) {
    int ch = 0, scan = 0;
    if (mnread(s.menu, s.row, s.col, &s.row, &s.col, &ch, &scan, MN_KEEP) != 0)
      kit_failure(__LINE__);
    clear_message(s.menu);
    // The step's window opens under the chosen item, its frame one row below it.
    s.showrow = 1 + s.row + 2;
    s.showcol = 1 + s.col;
    run_step(s);
  }

  mndstroy(s.menu);
  sccurset(cur_row, cur_col);
  scpgcur(hidden, cur_top, cur_bottom, 0);
  pinput.reset();
  poutput.reset();
  return 0;
}
