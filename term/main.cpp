// tavuunx, the terminal edition: a main menu of plain characters, or a batch run from a
// settings file named with -l.
#include "console/console_screen.h"
#include "console/console_terminal.h"
#include "engine/edition.h"
#include "engine/job.h"
#include "engine/long_options.h"
#include "term/batch.h"
#include "term/cmdline.h"
#include "term/main_menu.h"
#include "term/usage.h"

int main(int argc, char** argv) {
  set_edition(terminal_edition);
  reset_state();
  if (auto refused = read_command_line(argc, argv)) return refuse_option(*refused);
  if (asked_help) return print_usage();
  if (asked_version) return print_version();
  if (!apply_codage_option()) return 1;
  console::start_screen();
  console::ignore_write_signals();

  // With -l the job comes from the settings file and is printed at once, with no menu.
  if (inifile) return batch_run();
  if (!screens_possible()) return 1;

  return main_menu();
}
