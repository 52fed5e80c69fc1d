#include "term/files_screen.h"

#include <cstdlib>

#include "console/screen_charset.h"
#include "engine/job/job.h"
#include "engine/job/long_options.h"
#include "term/acceptc.h"
#include "term/main_menu.h"
#include "term/term_screen.h"

namespace {

constexpr int NAME_WIDTH = 25;

void draw_files() {
  pos(5, 1);
  outf("%s!++++++++++++++++++++++++++%s Fichiers %s++++++++++++++++++++++++++++\"\n", frame_on,
       frame_off, frame_on);
  outf("*%s Fichier d'entree  : .......................    Delimiteur : .  %s*\n", frame_off,
       frame_on);
  outf("*%s Fichier de sortie : .......................                    %s*\n", frame_off,
       frame_on);
  outf("*%s                                                                %s*\n", frame_off,
       frame_on);
  outf("#++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++$%s", frame_off);
}

// Spreadsheets export with tabs between the fields: a Tab typed first is the delimiter.
void read_delimiter() {
  pos(6, 63);
  char d[2];
  acceptc(d, 1, {}, TabKey::first_typed);
  delimiteur = typed_delimiter(d);
}

}  // namespace

InputKind mn_fichiers(const std::optional<std::string>& pathname) {
  draw_files();
  char reponse[NAME_WIDTH + 1];
  pos(6, 23);
  acceptc(reponse, NAME_WIDTH);
  const InputKind kind = open_input(console::file_name(reponse), pathname);
  switch (kind) {
    case InputKind::not_opened:
      // This stays visible while the output name is typed, until step_fichiers redraws the menu.
      pos(8, 3);
      out("Pas de fichier...");
      break;
    case InputKind::delimited:
    case InputKind::empty_layout:
      read_delimiter();
      break;
    case InputKind::too_wide:
      out(kLayoutTooWide);
      std::exit(0);
    case InputKind::screen:
    case InputKind::fixed:
      break;
  }
  pos(7, 23);
  // The buffer is used again, so the input name must have been handed over before this.
  acceptc(reponse, NAME_WIDTH);
  outputfile = console::file_name(reponse);
  return kind;
}

void step_fichiers() {
  FICHIER = 1;
  const InputKind kind = mn_fichiers(formatfile);
  MENU1();
  // A name that could not be opened leaves the step undone: the job must never print a
  // data file of an earlier visit under the new name.
  if (kind == InputKind::not_opened) FICHIER = 0;
}
