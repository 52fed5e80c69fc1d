#include "win/formats_window.h"

#include <string>

#include "engine/control.h"
#include "engine/edition.h"
#include "engine/formats.h"
#include "engine/number.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"
#include "win/scan_codes.h"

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

// Where each field of the form is typed and how long it may be. The order on screen
// (width and height first) is not the order of the file's columns.
struct Field {
  int row, col, length;
  int16_t* number;  // the slot-0 number it fills, or null for a text field
};

const Field fields[] = {
    {0, 38, 79, nullptr},   {1, 38, 4, &maxcareti[0]},    {2, 38, 4, &maxligeti[0]},
    {3, 38, 4, &etilar[0]}, {4, 38, 4, &maxintetihor[0]}, {5, 38, 4, &maxintetiver[0]},
    {6, 38, 4, &marge[0]},  {7, 38, 4, &maxetipag[0]},    {8, 38, 4, &maxpagcad[0]},
    {10, 1, 69, nullptr},   {12, 1, 69, nullptr},
};
constexpr int NFIELDS = 11;

// Stores a non-empty entry of field number f (1 to 11) into slot 0.
void store_field(int f, const std::string& text) {
  const Field& field = fields[f - 1];
  if (field.number) {
    *field.number = read_int16(text);
  } else if (f == 1) {
    libelle[0] = text.substr(0, LIBELLE_MAX);  // the slot keeps 34 characters
  } else {
    // Copies: the slot's own strings are replaced by the call.
    std::string before = f == 10 ? text : avtpagimp[0];
    std::string after = f == 10 ? aprpagimp[0] : text;
    set_page_strings(0, before, after);
  }
}

// Reads an answer of at most one character at the cursor.
std::string answer() {
  char reponse[5];
  int scan = 0;
  if (wnquery(reponse, 2, &scan) < 0) kit_failure(__LINE__);
  return reponse;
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
  char reponse[80];
  int f = 1;
  while (f <= NFIELDS) {
    const Field& field = fields[f - 1];
    wncurmov(field.row, field.col);
    int scan = 0;
    int n = wnquery(reponse, field.length + 1, &scan);
    if (n < 0) kit_failure(__LINE__);
    if (n > 0) store_field(f, reponse);
    f += scan == SCAN_UP && f > 1 ? -1 : 1;
    if (scan == SCAN_F10) {
      wnremove(win);
      wndstroy(win);
      return 0;
    }
  }
  save_format();
  wnremove(win);
  wndstroy(win);
  return 1;
}
