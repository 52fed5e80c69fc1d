#include "term/formats_screen.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "console/field_walk.h"
#include "console/keydecoder.h"
#include "console/screen_charset.h"
#include "engine/core/edition.h"
#include "engine/job/control.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "term/acceptc.h"
#include "term/main_menu.h"
#include "term/term_keys.h"
#include "term/term_screen.h"

namespace {

// Rows of the chooser: the creation entry stands on the first, slot j on FIRST_ROW + j.
constexpr int FIRST_ROW = 5;
constexpr int CREATION = 0;
constexpr int LEFT = -1;

void draw_chooser() {
  pos(4, 1);
  outf("%s!+++++++++%s Formats predefinis %s+++++++++++\"\n", frame_on, frame_off, frame_on);
  libelle[0] = "Creation d'un nouveau format";
  for (int j = 0; j <= MAXFORMAT; ++j)
    outf("*%s  %-36s  %s*\n", frame_off, console::visible(libelle[j]).c_str(), frame_on);
  outf("#++++++++++++++++++++++++++++++++++++++++$%s\n", frame_off);
}

// The form's frame, rows 6 to 21. The backslashes are the control-string escapes shown
// as examples, not C escapes.
const char* const kForm[] = {
    "*%s Nom du nouveau format ............ : ______________________________   %s*\n",
    "*%s Nombre de caracteres par etiquette : ___                              %s*\n",
    "*%s Nombre de lignes par etiquette ... : ___                              %s*\n",
    "*%s Nombre d'etiquette en largeur .... : ___                              %s*\n",
    "*%s Nombre d'espaces entre etiquettes  : ___                              %s*\n",
    "*%s Nombre de ligne entre etiquettes . : ___                              %s*\n",
    "*%s Marge de gauche .................. : ___                              %s*\n",
    "*%s Nombre d'etiquette par page ...... : ___                              %s*\n",
    "*%s Nombre de page de cadrage ........ : ___                              %s*\n",
    "*%s Chaine a envoyer avant la page ... :  (ex : \\027E pour <ESC>E)        %s*\n",
    "*%s _____________________________________________________________________ %s*\n",
    "*%s Chaine a envoyer apres la page ... :  (ex : \\012 pour <Form Feed>)    %s*\n",
    "*%s _____________________________________________________________________ %s*\n",
    "*%s                                                                       %s*\n",
};

void draw_form() {
  pos(6, 1);
  outf("%s!+++++++++++++++++++++++++++++%s Nouveau format %s++++++++++++++++++++++++++\"\n",
       frame_on, frame_off, frame_on);
  for (const char* line : kForm) outf(line, frame_off, frame_on);
  outf("#+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++$%s", frame_off);
}

// Where each field of the new-format form is typed and how wide it may be.
struct Field {
  int row, col, width;
};
const Field kFields[NEW_FORMAT_FIELDS] = {
    {7, 40, 30}, {8, 40, 3},  {9, 40, 3},  {10, 40, 3}, {11, 40, 3}, {12, 40, 3},
    {13, 40, 3}, {14, 40, 3}, {15, 40, 3}, {17, 3, 69}, {19, 3, 69},
};

// Takes field k of the form into slot 0; returns the key that ended it.
int type_field(int k) {
  const Field& f = kFields[k - 1];
  pos(f.row, f.col);
  char reponse[81];
  const int scan = acceptc(reponse, f.width, new_format_field_refuses(k));
  store_new_format_field(k, reponse);
  return scan;
}

// The form's messages share row 20, inside its frame; the answer is read where the
// message ends, and not used.
void tell_and_wait(const std::string& text) {
  pos(20, 3);
  outf("%-69s", "");  // a message after the question must not leave its end showing
  pos(20, 3);
  out(text);
  char answer[3];
  acceptc(answer, 2);
}

std::string ask_insertion() {
  pos(20, 3);
  out(edition().formats_question);
  pos(20, 56);
  char answer[3];
  acceptc(answer, 2);
  return answer;
}

void save_format() {
  switch (write_formats(ask_insertion)) {
    case FormatsSave::refused: {
      char text[80];
      std::snprintf(text, sizeof text, edition().formats_full, NSLOTS);
      tell_and_wait(text);
      break;
    }
    case FormatsSave::failed:
      tell_and_wait(edition().formats_write_error);
      break;
    case FormatsSave::written:
      break;
  }
}

// Slot 0 as a whole, so that a Formats step left half way can give the job back the
// working format it was using.
struct Slot {
  std::string libelle;
  int16_t numbers[std::size(format_columns)];
  std::string avtpagimp, aprpagimp;
};

Slot take_slot0() {
  Slot s{libelle[0], {}, avtpagimp[0], aprpagimp[0]};
  int16_t* number = s.numbers;
  for (const FormatColumn& column : format_columns) *number++ = column.values[0];
  return s;
}

void give_slot0(const Slot& s) {
  libelle[0] = s.libelle;
  const int16_t* number = s.numbers;
  for (const FormatColumn& column : format_columns) column.values[0] = *number++;
  set_page_strings(0, s.avtpagimp, s.aprpagimp);
}

void wait_one_key() {
  int car;
  readchar(&car);
}

}  // namespace

int mn_format() {
  read_formats();
  draw_chooser();
  const int last = FIRST_ROW + MAXFORMAT;
  int cpt = FIRST_ROW, cptold = FIRST_ROW;
  for (;;) {
    pos(cptold, 3);
    out(" ");
    pos(cpt, 3);
    out(">");
    char none[1];
    const int fct = acceptc(none, 0);
    cptold = cpt;
    if (fct == KEY_LEAVE) return LEFT;
    if (fct == console::ext::up) --cpt;
    if (fct == console::ext::down) ++cpt;
    if (cpt < FIRST_ROW) cpt = last;
    if (cpt > last) cpt = FIRST_ROW;
    if (fct == KEY_ENTER) return cpt - FIRST_ROW;
  }
}

int wn_format_crea() {
  draw_form();
  set_page_strings(0, "", "");
  const bool typed = console::walk_fields(NEW_FORMAT_FIELDS, type_field, {.leave = KEY_LEAVE});
  if (!typed) return LEFT;
  save_format();
  return 0;
}

void step_formats() {
  // A job never uses a slot that does not exist: leaving keeps the format it had, and
  // the working slot as it was when that format was the working one.
  const int had = FORMAT;
  const bool had_slot0 = FORMATS && had == 0;
  const Slot before = take_slot0();

  int chosen = CREATION;
  if (open_formats()) {
    chosen = mn_format();
  } else {
    pos(8, 2);
    outf("Pas de formats dans %s ...", format_name.c_str());
    wait_one_key();
  }
  if (chosen == CREATION) chosen = wn_format_crea();
  MENU1();
  close_formats();

  if (chosen != LEFT) {
    FORMAT = chosen;
    FORMATS = 1;
    forget_sheet();
    return;
  }
  FORMAT = had;
  if (had_slot0) give_slot0(before);
}
