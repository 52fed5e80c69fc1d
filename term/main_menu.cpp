#include "term/main_menu.h"

#include "console/console_terminal.h"
#include "console/keydecoder.h"
#include "engine/job/job.h"
#include "term/acceptc.h"
#include "term/files_screen.h"
#include "term/formats_screen.h"
#include "term/help.h"
#include "term/presentation_screen.h"
#include "term/run_place.h"
#include "term/term_keys.h"
#include "term/term_screen.h"

void MENU1() {
  CLS();
  outf("%s!+++++++++++++++++++++\"\n", frame_on);
  outf("*%s  Aide               %s*\n", frame_off, frame_on);
  outf("*%s  Formats            %s*\n", frame_off, frame_on);
  outf("*%s  fIchiers           %s*\n", frame_off, frame_on);
  outf("*%s  Presentation       %s*\n", frame_off, frame_on);
  outf("*%s  Execution          %s*\n", frame_off, frame_on);
  outf("*%s  Quitter            %s*\n", frame_off, frame_on);
  outf("*                     *\n");
  outf("#+++++++++++++++++++++$%s\n", frame_off);
}

void step_execution() {
  if (FICHIER && FORMATS && PRESENTATION) run_terminal(false);
  pos(8, 3);
  if (!FICHIER) outf("Menu fichier omis\n");
  if (!FORMATS) outf("Menu formats omis\n");
  if (!PRESENTATION) outf("Menu presen. omis\n");
}

namespace {

// Moves the cursor mark from row cptold to row cpt and reads menu keys until Enter or
// the leave key; returns that key, cpt left on the row it ended on.
int choose(int& cpt, int& cptold) {
  char none[1];
  int fct;
  do {
    pos(cptold, 3);
    out(" ");
    pos(cpt, 3);
    out(">");
    cptold = cpt;
    fct = acceptc(none, 0);
    if (fct == console::ext::up && cpt > ROW_AIDE) --cpt;
    if (fct == console::ext::down && cpt < ROW_QUITTER) ++cpt;
  } while (fct != KEY_ENTER && fct != KEY_LEAVE);
  return fct;
}

void close_job() {
  CLS();
  if (!ALECRAN) pinput.reset();
  if (poutput) {
    poutput->close();
    poutput.reset();
  }
}

}  // namespace

int main_menu() {
  console::enter_raw();  // before drawing: keys typed meanwhile must not be echoed
  int cpt = ROW_AIDE;
  int done = 0;
  MENU1();
  int cptold = cpt;
  ++cpt;
  while (!done) {
    if (choose(cpt, cptold) == KEY_LEAVE) cpt = ROW_QUITTER;
    switch (cpt) {
      case ROW_AIDE:
        step_aide();
        break;
      case ROW_FORMATS:
        step_formats();
        break;
      case ROW_FICHIERS:
        step_fichiers();
        break;
      case ROW_PRESENTATION:
        step_presentation();
        break;
      case ROW_EXECUTION:
        step_execution();
        break;
      default:
        done = 1;
        break;
    }
    if (!done) ++cpt;  // the mark comes to rest below the step just carried out
  }
  close_job();
  return 0;
}
