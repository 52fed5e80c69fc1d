/*
 * Turns the command line into a ready job, or into an exit status that ends the program. The steps
 * run in order and the first to give a status stops the rest: a refused option wins over --help,
 * and start_screen is reached only when the program goes on.
 */
#include "term/startup.h"

#include "console/console_screen.h"
#include "console/console_terminal.h"
#include "engine/core/edition.h"
#include "engine/files/paths.h"
#include "engine/job/formats.h"
#include "engine/job/formats_lookup.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "engine/sheets/sheet_job.h"
#include "term/cmdline.h"
#include "term/usage.h"

std::optional<int> start_terminal_edition(int argc, char** argv) {
  set_edition(terminal_edition);
  reset_state();
  if (auto refused = read_command_line(argc, argv))
    return refuse_option(refused->word, refused->why);
  if (asked_help) return print_usage();
  if (asked_version) return print_version();
  // A format added goes where the Formats step would put it.
  if (ajouter_format) find_terminal_formats(argc > 0 ? argv[0] : nullptr);
  if (auto status = take_sheet_options("tavuunx", argc, argv, inifile.has_value())) return status;
  if (!apply_codage_option()) return 1;
  console::start_screen();
  console::ignore_write_signals();
  return std::nullopt;
}

void find_terminal_formats(const char* argv0) {
  own_format_name = "formats.txt";
  const std::string program = textfile::program_path(argv0, "tavuunx");
  // Keeps the folder with its slash: "/usr/bin/tavuunx" gives "/usr/bin/". Without a slash, npos +
  // 1 wraps to 0 and the folder is empty.
  find_formats_file(own_format_name, program.substr(0, program.rfind('/') + 1));
}
