#include "win/formats_window.h"

#include <string>

#include "console/field_walk.h"
#include "console/keydecoder.h"
#include "engine/core/edition.h"
#include "engine/job/formats.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"
#include "win/query_at.h"

namespace {

constexpr int ALT_F = 33;  // the F key's scan code, on either keyboard

// Code page 437: \202 e acute, \205 a grave, \212 e grave, \214 i circumflex.
constexpr const char* creation_entry = "Cr\202ation d'un nouveau format  ";

constexpr const char* form_labels[] = {
    "Nom du nouveau format ............ : \n",
    "Nombre de caract\212res par \202tiquette : \n",
    "Nombre de lignes par \202tiquette ... : \n",
    "Nombre d'\202tiquette en largeur .... : \n",
    "Nombre d'espaces entre \202tiquettes  : \n",
    "Nombre de ligne entre \202tiquettes . : \n",
    "Marge de gauche .................. : \n",
    "Nombre d'\202tiquette par page ...... : \n",
    "Nombre de page de cadrage ........ : \n",
    "Cha\214ne \205 envoyer avant la page ... : \n\n",
    "Cha\214ne \205 envoyer apr\212s la page ... : \n\n\n",
};

// Where each field of the new-format form is typed and how long it may be.
struct Field {
  int row, col, length;
};
const Field fields[NEW_FORMAT_FIELDS] = {
    {0, 38, 79}, {1, 38, 4}, {2, 38, 4}, {3, 38, 4},  {4, 38, 4},  {5, 38, 4},
    {6, 38, 4},  {7, 38, 4}, {8, 38, 4}, {10, 1, 69}, {12, 1, 69},
};

// Reads an answer of at most one character at the cursor.
std::string answer() {
  return query(1).text;
}

// Takes field k of the form into slot 0; returns the key that ended it.
int type_field(int k) {
  const Field& field = fields[k - 1];
  const Answer a = query_at(field.row, field.col, field.length, new_format_field_refuses(k));
  store_new_format_field(k, a.text);
  return a.scan;
}

void say_at(int row, int col, const char* text) {
  wncurmov(row, col);
  wnprintf("%s", text);
}

// Rewrites the formats file, asking whether slot 0 is to be added to it.
void save_format() {
  FormatsSave saved = write_formats([] {
    say_at(14, 2, edition().formats_question);
    return answer();
  });
  if (saved == FormatsSave::refused) {
    wncurmov(12, 2);
    wnprintf(edition().formats_full, NSLOTS);
    answer();
  } else if (saved == FormatsSave::failed) {
    say_at(16, 2, edition().formats_write_error);
    answer();
  }
}

}  // namespace

void mn_format(int dev, int row, int col, int* rrow, int* rcol) {
  if (pformat)
    read_formats();
  else
    MAXFORMAT = 0;
  MENU* menu = mncreate(MAXFORMAT + 1, 40, ATTR_ITEM, ATTR_TITLE, ATTR_PROTECTED, ATTR_DESCRIPTION);
  if (!menu) kit_failure(__LINE__);
  for (int k = 0; k <= MAXFORMAT; ++k) {
    // A name the file left empty still needs a cell of its own to be chosen by.
    std::string label = k == 0 ? creation_entry : libelle[k].empty() ? " " : libelle[k];
    if (!mnitmkey(menu, k, 1, 0, label.c_str(), " ", 0)) kit_failure(__LINE__);
    if (!mnkey(menu, k, 1, 0, ALT_F, MN_SELECT, MN_BIND)) kit_failure(__LINE__);
  }
  if (!mnkey(menu, 0, 0, 27, 1, 0, MN_UNBIND)) kit_failure(__LINE__);
  wnsetopt(mnwindow(menu), WN_OPT_ATTR, ATTR_MESSAGE);
  BORDER border{STYLE_SINGLE, ATTR_WINDOW, 0, "Formats pr\202d\202finis", ATTR_WINDOW};
  if (!mndsplay(menu, WHERE{dev, 0, row, col}, border)) kit_failure(__LINE__);
  int ch = 0, scan = 0;
  if (mnread(menu, 0, 1, rrow, rcol, &ch, &scan, MN_REMOVE_DESTROY) != 0) kit_failure(__LINE__);
}

int wn_format_crea(int dev, int row, int col) {
  WINDOW* win = wncreate(18, 75, ATTR_WINDOW);
  if (!win) kit_failure(__LINE__);
  BORDER border{STYLE_SINGLE, ATTR_WINDOW, 0, " Nouveau format ", ATTR_TITLE};
  if (!wndsplay(win, WHERE{dev, 0, row, col}, border)) kit_failure(__LINE__);
  for (const char* label : form_labels) wnprintf("%s", label);
  wncursor(win);
  // The page strings are typed anew each time; the other values stay as last typed.
  set_page_strings(0, "", "");
  const bool typed =
      console::walk_fields(NEW_FORMAT_FIELDS, type_field, {.leave = console::ext::f10});
  if (typed) save_format();
  wnremove(win);
  wndstroy(win);
  return typed ? 1 : 0;
}
