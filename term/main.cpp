// tavuunx, the terminal edition: a main menu of plain characters, or a batch run from a
// settings file named with -l.
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/settings/settings.h"
#include "term/batch.h"
#include "term/main_menu.h"
#include "term/startup.h"
#include "term/usage.h"

int main(int argc, char** argv) {
  if (auto status = start_terminal_edition(argc, argv)) return *status;

  // With -l the job comes from the settings file and is printed at once, with no menu.
  if (inifile) return batch_run();
  if (!screens_possible()) return 1;
  find_terminal_formats(argc > 0 ? argv[0] : nullptr);
  // A saved job opened in the menus: every step is done, and any may be done again.
  if (ouvrir_option && load_job(*ouvrir_option, false) != Loaded::ready) return 1;

  return main_menu();
}
