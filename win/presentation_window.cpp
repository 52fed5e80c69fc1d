#include "win/presentation_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/field_walk.h"
#include "console/keydecoder.h"
#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/job/control.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/records/presentation.h"
#include "win/field_list_window.h"
#include "win/kit/kit.h"
#include "win/kit_failure.h"
#include "win/look.h"
#include "win/preview_window.h"
#include "win/query_at.h"

namespace {

constexpr int MAX_LINES_SHOWN = 15;
constexpr int MAX_CHARS_SHOWN = 60;

// What differs between the window of screen labels and that of file labels.
struct LabelWindow {
  bool ecran;       // screen labels: the texts themselves
  const char* top;  // titles of the frame
  const char* bottom;
  int col;           // column where each line's entry starts
  int extra_width;   // columns beyond the label's width
  int extra_length;  // characters an entry may take beyond the label's width
  LIGNE* entries;    // where each line's entry is kept
};

const LabelWindow screen_window{true, " Texte a imprimer ", " F1 : Attribut ligne ", 1, 2, 0,
                                champ};
const LabelWindow file_window{false, "Placez les champs", " F1 : Attribut champs ", 0, 0, -1,
                              place};

// A label window can only be made with at least one line and one column; beyond 15
// lines or 60 characters it would not fit under the menu. Negative sizes count as too
// large, as does a file label without room for one character.
bool too_large(const LabelWindow& lw, int lines, int chars) {
  return lines < 1 || lines > MAX_LINES_SHOWN || chars < 0 || chars > MAX_CHARS_SHOWN ||
         chars + lw.extra_length < 0 || chars + lw.extra_width < 1;
}

WINDOW* show_label_window(int dev, int row, int col, const LabelWindow& lw, int height, int width) {
  WINDOW* win = wncreate(height, width, ATTR_WINDOW);
  if (!win) kit_failure(__LINE__);
  BORDER border{
      STYLE_SINGLE_TWO_TITLES, ATTR_WINDOW, 0, lw.top, ATTR_TITLE, lw.bottom, ATTR_WINDOW};
  if (!wndsplay(win, WHERE{dev, 0, row, col}, border)) kit_failure(__LINE__);
  wncursor(win);
  return win;
}

void close_window(WINDOW* win) {
  wnremove(win);
  wndstroy(win);
}

// Says text in a window of the label's frame over the label's place, until a key.
void say(int dev, int row, int col, const LabelWindow& lw, const char* text) {
  WINDOW* win = show_label_window(dev, row, col, lw, 3, 60);
  wncurmov(1, 1);
  wnprintf("%.58s", text);
  query(1);
  close_window(win);
}

int say_too_large(int dev, int row, int col, const LabelWindow& lw) {
  // Code page 437: \210 e circumflex, \202 e acute.
  say(dev, row, col, lw, "Etiquette trop grande pour \210tre affich\202e ...");
  return 0;
}

// Shows the entries kept for the label's lines; an entry longer than its row (kept from a
// wider format) is shown cut, so that it cannot spill onto the next line.
void show_entries(const LabelWindow& lw, int lines, int width) {
  int room = std::max(width - lw.col, 0);
  for (int k = 1; k <= lines; ++k) {
    wncurmov(k - 1, lw.col);
    // What a line holds is kept in the data's encoding (the texts of screen labels, the
    // header's names among field numbers), the window's text in code page 437.
    const std::string e = data_to_screen(lw.entries[k].view());
    wnprintf("%.*s", std::min(static_cast<int>(e.size()), room), e.c_str());
  }
}

// Where a label window stands, for what is said over it.
struct Place {
  int dev, row, col;
  WINDOW* win;
  int width;
};

// A name that the data file's header lacks is said, then the line shows its entry again,
// to be typed anew (never into the row's last cell: writing that one on the last row
// would scroll the window).
void say_unknown(const Place& at, const LabelWindow& lw, int i, const std::string& name) {
  say(at.dev, at.row, at.col, lw, data_to_screen(unknown_name_message(name)).c_str());
  wnselect(at.win);
  wncursor(at.win);
  const int room = std::max(at.width - lw.col - 1, 0);
  wncurmov(i - 1, lw.col);
  wnprintf("%-*.*s", room, room, data_to_screen(lw.entries[i].view()).c_str());
}

// The first labels as they will print, the line being typed counted as typed so far (an
// empty entry keeps what the line had).
void preview_with(int dev, const LabelWindow& lw, int i, const std::string& typed) {
  LIGNE& line = lw.entries[i];
  const LIGNE kept = line;
  if (!typed.empty()) line.assign(screen_to_data(typed));
  preview_window(dev);
  line = kept;
}

int label_window(int dev, int row, int col, const LabelWindow& lw) {
  const int lines = maxligeti[FORMAT];
  const int chars = maxcareti[FORMAT];
  if (too_large(lw, lines, chars)) return say_too_large(dev, row, col, lw);
  const int width = chars + lw.extra_width;
  WINDOW* win = show_label_window(dev, row, col, lw, lines, width);
  show_entries(lw, lines, width);
  const Place at{dev, row, col, win, width};
  // An entry shows in the label's width; a spreadsheet export's field names may be longer,
  // scrolling in the line.
  const int shown = chars + lw.extra_length;
  const int length = lw.ecran ? shown : field_entry_length(shown);
  // A line given back after the list F2 shows (a line of field numbers) or the preview F3
  // shows goes on as it was.
  const auto ask = [&lw, shown, length, &at](int i) {
    Answer a = query_scrolled_at(i - 1, lw.col, length, shown, "");
    while ((!lw.ecran && a.scan == console::ext::f2) || a.scan == console::ext::f3) {
      if (a.scan == console::ext::f3)
        preview_with(at.dev, lw, i, a.text);
      else
        field_list_window(
            at.dev, field_list(),
            header_kept() ? " Champs de l'ent\210te " : " Champs du premier enregistrement ");
      wnselect(at.win);
      wncursor(at.win);
      a = query_scrolled_at(i - 1, lw.col, length, shown, a.text);
    }
    // Accepted, a longer entry shows its start.
    if (static_cast<int>(a.text.size()) > shown) {
      wncurmov(i - 1, lw.col);
      wnprintf("%.*s", shown, a.text.c_str());
    }
    return a;
  };
  const auto type_line = [&lw, &at, &ask](int i) {
    Answer a = ask(i);
    // A name in no header is asked again, or dropped by F10 on the way out.
    while (!lw.ecran) {
      const std::optional<std::string> name = unknown_entry(screen_to_data(a.text));
      if (!name) break;
      if (a.scan == console::ext::f10) return a.scan;
      say_unknown(at, lw, i, *name);
      a = ask(i);
    }
    if (!a.text.empty()) lw.entries[i].assign(screen_to_data(a.text));
    if (lw.ecran) place[i].assign(std::to_string(i));
    return a.scan;
  };
  const auto attributes = [dev, win] {
    attr_champ(dev);
    wnselect(win);
    wncursor(win);
  };
  const bool typed =
      console::walk_fields(lines, type_line, {.leave = console::ext::f10, .on_f1 = attributes});
  close_window(win);
  return typed ? 1 : 0;
}

// The attribute numbers that the tables hold; anything else is asked again.
bool attribute_number(const std::string& text, int& num) {
  if (text.empty()) return false;
  num = read_int16(text);
  return num >= 0 && num < edition().attr_count;
}

}  // namespace

int tavu_ecran(int dev, int row, int col) {
  return label_window(dev, row, col, screen_window);
}

int tavu_champ(int dev, int row, int col) {
  return label_window(dev, row, col, file_window);
}

void attr_champ(int dev) {
  WINDOW* win = wncreate(4, 75, ATTR_WINDOW);
  if (!win) kit_failure(__LINE__);
  // Code page 437: \202 is e acute. The backslash is shown as typed, as in the strings.
  BORDER border{STYLE_SINGLE, ATTR_WINDOW, 0, " Attributs en d\202cimal (Exemple : \\027) ",
                ATTR_TITLE};
  if (!wndsplay(win, WHERE{dev, 0, 1, 1}, border)) kit_failure(__LINE__);
  wnselect(win);
  wncursor(win);
  wnprintf(
      "Champ ou ligne num\202ro ...... : \nActivation de l'attribut ... : \n"
      "Suppression de l'attribut .. : ");
  int num = 0;
  console::walk_fields(3, [&num](int k) {
    if (k > 1) {
      const Answer a = query_at(k - 1, 32, 31);
      (k == 2 ? avtchamp : aprchamp)[num] =
          a.text.empty() ? std::optional<std::string>(std::string()) : char_to_spec(a.text);
      return a.scan;
    }
    for (;;) {
      const Answer a = query_at(0, 32, 2);
      if (attribute_number(a.text, num)) {
        attr[num] = '1';
        return a.scan;
      }
      wncurmov(0, 32);
      wnprintf("  ");  // the refused number goes before it is asked again
    }
  });
  close_window(win);
}
