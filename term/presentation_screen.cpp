#include "term/presentation_screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/field_walk.h"
#include "console/keydecoder.h"
#include "console/screen_charset.h"
#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/job/control.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/records/presentation.h"
#include "term/acceptc.h"
#include "term/field_list_screen.h"
#include "term/main_menu.h"
#include "term/preview_screen.h"
#include "term/term_keys.h"
#include "term/term_screen.h"

namespace {

// The largest label the screen can show under the panel: 17 lines of 69 characters.
constexpr int MAX_LINES = 17;
constexpr int MAX_CHARS = 69;
// Lines of the label stand from this row on, their text from column 2.
constexpr int LINE_ROW = 4;

void draw_panel(bool ecran) {
  pos(1, 1);
  if (ecran)
    outf("%s!+%s F1 Attribut (\\code_decimal_en_3pos ou ascii  ) %s+++++++++++++++\"\n", frame_on,
         frame_off, frame_on);
  else
    outf("%s!+%s F1 Attribut (\\code_decimal_en_3_pos ou ascii ) %s+++++++++++++++\"\n", frame_on,
         frame_off, frame_on);
  if (ecran)
    outf("*%s Ligne  : __  Activation    : _________________________________ %s*\n", frame_off,
         frame_on);
  else
    outf("*%s Champs : __  Activation    : _________________________________ %s*\n", frame_off,
         frame_on);
  outf("*%s              Desactivation : _________________________________ %s*\n", frame_off,
       frame_on);
  outf("#++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++$%s\n", frame_off);
}

void draw_box(bool ecran, int lines, int width) {
  const std::string edge(static_cast<std::size_t>(width), '+');
  pos(LINE_ROW, 1);
  outf("%s!%s\"%s\n", frame_on, edge.c_str(), frame_off);
  pos(LINE_ROW, 3);
  out(ecran ? " Texte a imprimer \n" : "Placez les champs \n");
  for (int k = 0; k < lines; ++k)
    outf("%s*%s%-*s%s*%s\n", frame_on, frame_off, width, " ", frame_on, frame_off);
  outf("%s#%s$%s", frame_on, edge.c_str(), frame_off);
}

// What a label line holds on this screen: its text, or its field numbers.
LIGNE& entry(bool ecran, int k) {
  return ecran ? champ[k] : place[k];
}

// What a line holds is kept in the data's encoding, the screen's text is code page 437:
// the texts of screen labels, and the header's names on a line of field numbers (which
// are compared with the header's as the data writes them, and saved so); field numbers
// are the same in both.
std::string shown(bool ecran, int k) {
  return data_to_screen(entry(ecran, k).view());
}

// The entry of line k as the box shows it. Where entries scroll in their line (a
// spreadsheet export's names are longer than a label is wide), as much as the line's width
// holds; elsewhere all of it, as it always was.
std::string shown_in_box(bool ecran, int k, int width, bool scrolled) {
  const std::string text = shown(ecran, k);
  return console::visible(scrolled ? text.substr(0, static_cast<std::size_t>(width)) : text);
}

// A name that the data file's header lacks is said under the box, and the line shows its
// entry again, to be typed anew; the next entry accepted wipes the message. said holds
// the length of the message shown, 0 for none.
bool refused(bool ecran, const char* reponse, int i, int lines, int width, int length,
             std::size_t& said) {
  const std::optional<std::string> name =
      ecran ? std::nullopt : unknown_entry(screen_to_data(reponse));
  const int row = LINE_ROW + lines + 2;
  if (!name) {
    if (said) {
      pos(row, 1);
      out(std::string(said, ' '));
      said = 0;
    }
    return false;
  }
  pos(i + LINE_ROW, 2);
  outf("%-*s", width, shown_in_box(ecran, i, width, length > width).c_str());
  const std::string message = data_to_screen(unknown_name_message(*name));
  pos(row, 1);
  outf("%-*s", static_cast<int>(said), console::visible(message).c_str());
  said = std::max(said, message.size());
  return true;
}

// The first labels as they will print, the line being typed counted as typed so far (an
// empty entry keeps what the line had).
void preview_with(bool ecran, int i, const char* reponse) {
  LIGNE& line = entry(ecran, i);
  const LIGNE kept = line;
  if (reponse[0]) line.assign(screen_to_data(reponse));
  show_preview();
  line = kept;
}

// F2 on a line of field numbers: the list of the data's fields; F3 on any line: the
// preview; then the line as it was, for as long as F2 or F3 ends it again. Returns the
// key that ended the line.
int with_lists(bool ecran, char* reponse, int length, int width, int i, int scan) {
  while ((scan == console::ext::f2 && !ecran) || scan == console::ext::f3) {
    if (scan == console::ext::f3)
      preview_with(ecran, i, reponse);
    else
      show_field_list(field_list(), header_kept() ? " Champs de l'entete "
                                                  : " Champs du premier enregistrement ");
    pos(i + LINE_ROW, 2);
    scan = acceptc_scrolling(reponse, length, width);
  }
  return scan;
}

bool too_large(int lines, int width) {
  return lines > MAX_LINES || width > MAX_CHARS || lines < 0 || width < 0;
}

int label_screen(bool ecran) {
  const int lines = maxligeti[FORMAT];
  const int width = maxcareti[FORMAT];
  if (too_large(lines, width)) {
    pos(8, 3);
    out("Trop grande...");
    char answer[3];
    acceptc(answer, 2);
    return 0;
  }
  draw_panel(ecran);
  draw_box(ecran, lines, width);
  // The texts of screen labels are as wide as the label; a spreadsheet export's field
  // names may be longer, scrolling in the line.
  const int length = ecran ? width : field_entry_length(width);
  for (int k = 1; k <= lines; ++k) {
    pos(k + LINE_ROW, 2);
    out(shown_in_box(ecran, k, width, length > width));
  }
  std::size_t said = 0;
  const auto type_line = [&](int i) {
    std::vector<char> reponse(static_cast<std::size_t>(length) + 1);
    int scan;
    do {
      pos(i + LINE_ROW, 2);
      reponse[0] = 0;
      scan = acceptc_scrolling(reponse.data(), length, width);
      scan = with_lists(ecran, reponse.data(), length, width, i, scan);
      if (scan == KEY_LEAVE) return scan;  // what was typed on the way out is not kept
    } while (refused(ecran, reponse.data(), i, lines, width, length, said));
    if (reponse[0]) {
      entry(ecran, i).assign(screen_to_data(reponse.data()));
      pos(i + LINE_ROW, 2);
      outf("%-*.*s", width, width, reponse.data());
    }
    if (ecran) place[i].assign(std::to_string(i));
    return scan;
  };
  return console::walk_fields(lines, type_line, {.leave = KEY_LEAVE, .on_f1 = attr_champ}) ? 1 : 0;
}

// Reads the attribute number at row 2, column 12; false when nothing usable was typed
// (empty, or a number the attribute tables do not hold), so the number is asked again.
bool read_number(int& num, int& scan) {
  pos(2, 12);
  out("__");
  pos(2, 12);
  char reponse[3];
  scan = acceptc(reponse, 2);
  if (!reponse[0]) return false;
  const int n = read_int16(reponse);
  if (n < 0 || n >= edition().attr_count) return false;
  num = n;
  attr[num] = '1';
  return true;
}

// Reads an attribute string at row, column 32; an empty one switches the attribute off.
int read_string(int row, std::optional<std::string>& decoded, int num) {
  pos(row, 32);
  out("_________________________________");
  pos(row, 32);
  char reponse[33];
  const int scan = acceptc(reponse, 32);
  if (reponse[0])
    decoded = char_to_spec(reponse);
  else
    attr[num] = 0;
  return scan;
}

}  // namespace

int tavu_ecran() {
  return label_screen(true);
}

int tavu_champ() {
  return label_screen(false);
}

void attr_champ() {
  int num = 0;
  console::walk_fields(3, [&num](int k) {
    if (k > 1) return read_string(k, k == 2 ? avtchamp[num] : aprchamp[num], num);
    int scan = 0;
    while (!read_number(num, scan)) {
      // nothing usable was typed: the number is asked again
    }
    return scan;
  });
}

void step_presentation() {
  if (!FORMATS) {
    pos(8, 2);
    out("Format a definir ...");
    return;
  }
  // Names of fields are looked up in the header of the data file as it is now.
  if (!ALECRAN) load_header();
  PRESENTATION = ALECRAN ? tavu_ecran() : tavu_champ();
  MENU1();
}
