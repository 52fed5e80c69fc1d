#include "engine/job/formats.h"

#include <cerrno>
#include <cstdio>
#include <iterator>

#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/job/control.h"
#include "engine/job/sheet_places.h"

namespace {

// A line holds the name, the numeric columns and the two page strings.
constexpr int kNumbers = static_cast<int>(std::size(format_columns));
constexpr int kFields = 1 + kNumbers + 2;
static_assert(kFields == NEW_FORMAT_FIELDS, "the form asks for what a line holds");

// The windowed program names each of the eleven searches for a ";" by its own number.
constexpr int kSearchCodes[kFields] = {480, 483, 487, 491, 495, 499, 503, 507, 511, 515, 520};

// Set while the rewrite loads the file again: its lines were reported when the Formats
// step loaded them, and the screen is not where a report may go then.
bool quiet_load = false;

// One report per missing ";", with no line end and no wait for a key.
void report_missing(int line, int search) {
  if (quiet_load) return;
  const Edition& e = edition();
  int number = e.format_report_search_codes ? kSearchCodes[search] : line;
  std::FILE* channel = e.format_report_on_stderr ? stderr : stdout;
  std::fprintf(channel, e.format_report, number);
  std::fflush(channel);
}

// Cuts a line into its eleven fields. A field whose ";" is missing takes the rest of
// the line, and the fields after it are empty, so a malformed line never keeps values
// of an earlier load.
void split_fields(std::string_view line, int number, std::string_view (&field)[kFields]) {
  bool more = true;
  for (int k = 0; k < kFields; ++k) {
    field[k] = {};
    if (!more) {
      report_missing(number, k);
      continue;
    }
    auto sep = line.find(';');
    if (sep == std::string_view::npos) {
      report_missing(number, k);
      field[k] = line;
      more = false;
      continue;
    }
    field[k] = line.substr(0, sep);
    line.remove_prefix(sep + 1);
  }
}

void load_slot(int slot, std::string_view line, int number) {
  // What follows the line's text is its line end, not a field.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::string_view field[kFields];
  split_fields(line, number, field);
  libelle[slot] = std::string(field[0].substr(0, LIBELLE_MAX));
  for (int c = 0; c < kNumbers; ++c) format_columns[c].values[slot] = read_int16(field[1 + c]);
  set_page_strings(slot, field[1 + kNumbers], field[2 + kNumbers]);
}

// One line of the formats file, in the layout every program writes:
// "%-30.30s;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%4d;%s;%s;\n".
std::string format_line(int slot) {
  std::string line = libelle[slot].substr(0, 30);
  line.resize(30, ' ');
  line += ';';
  for (const FormatColumn& column : format_columns) {
    char text[16];
    std::snprintf(text, sizeof text, "%4d;", column.values[slot]);
    line += text;
  }
  line += avtpagimp[slot];
  line += ';';
  line += aprpagimp[slot];
  line += ";\n";
  return line;
}

// The columns that fields 2 to 9 of the new-format form fill, in the order asked.
constexpr int16_t* kFormNumbers[kNumbers] = {maxcareti,    maxligeti, etilar,    maxintetihor,
                                             maxintetiver, marge,     maxetipag, maxpagcad};

bool answered_yes(const std::string& answer) {
  return !answer.empty() && (answer[0] == 'O' || answer[0] == 'o');
}

}  // namespace

bool open_formats() {
  load_cut_short = false;
  // The windowed program opens it for reading and writing, as it always did; a shared
  // file the user may only read is still read, since only its rewrite needs writing.
  pformat = textfile::Reader::open(format_name, textfile::Mode::text, edition().windowed);
  if (!pformat && edition().windowed && (errno == EACCES || errno == EROFS))
    pformat = textfile::Reader::open(format_name, textfile::Mode::text);
  return pformat != nullptr;
}

void close_formats() {
  pformat.reset();
}

int read_formats() {
  int count = 0;
  if (pformat) {
    std::string line;
    std::size_t longest = static_cast<std::size_t>(edition().ligne_max);
    while (count < MAX_FORMATS && pformat->read_line(line, longest)) {
      ++count;
      load_slot(count, line, count);
    }
  }
  MAXFORMAT = count;
  load_cut_short = pformat && pformat->failed();
  return MAXFORMAT;
}

void set_page_strings(int slot, std::string_view before, std::string_view after) {
  avtpagimp[slot] = std::string(before);
  aprpagimp[slot] = std::string(after);
  avtpage[slot] = char_to_spec(avtpagimp[slot]);
  aprpage[slot] = char_to_spec(aprpagimp[slot]);
}

void store_new_format_field(int k, std::string_view text) {
  if (text.empty() || k < 1 || k > NEW_FORMAT_FIELDS) return;
  if (k == 1) {
    libelle[0] = std::string(text.substr(0, LIBELLE_MAX));
  } else if (k <= 1 + kNumbers) {
    kFormNumbers[k - 2][0] = read_int16(text);
  } else {
    // Copies: the slot's own strings are replaced by the call.
    const bool before_page = k == 2 + kNumbers;
    const std::string before(before_page ? text : std::string_view(avtpagimp[0]));
    const std::string after(before_page ? std::string_view(aprpagimp[0]) : text);
    set_page_strings(0, before, after);
  }
}

void forget_sheet() {
  modele.clear();
  sheet_places.reset();
}

const char* new_format_field_refuses(int k) {
  return k == 1 || k > 1 + kNumbers ? FORMATS_SEPARATOR : "";
}

namespace {

// Loads the table again from what the file holds now: other programs may have added
// formats since the Formats step loaded it. False when the file is there but cannot be
// read whole: a rewrite would lose what it holds.
// keep: a missing file keeps the table as loaded (the user's own file, made from the
// formats of a shared one).
bool reload_table(bool keep) {
  close_formats();
  if (!open_formats()) {
    if (!keep) MAXFORMAT = 0;
    return errno == ENOENT;  // no file yet: the new one holds only what is added
  }
  quiet_load = true;
  read_formats();
  quiet_load = false;
  return !load_cut_short;
}

// The rewrite proper, with the lock held: what the file holds now, then slot 0 if asked.
FormatsSave rewrite(bool add, bool keep, const textfile::Lock& held) {
  if (!reload_table(keep)) return FormatsSave::failed;
  if (MAXFORMAT >= MAX_FORMATS) return FormatsSave::refused;
  close_formats();
  // The new text goes to a file beside the old one and replaces it only once it is
  // whole on disk: a full disk or a folder that cannot be written leaves the user's
  // formats exactly as they were.
  auto out = textfile::Replacement::begin(format_name, &held);
  if (!out) return FormatsSave::failed;
  for (int slot = 1; slot <= MAXFORMAT; ++slot) out->write(format_line(slot));
  if (add) out->write(format_line(0));
  return out->commit() ? FormatsSave::written : FormatsSave::failed;
}

// The formats file is shared and not the user's to write: it stays as it is, and a new
// format goes to the user's own file (made with its folder) with the formats read, or with
// what that file holds when it is there already.
FormatsSave write_own_formats(const std::function<std::string()>& ask) {
  if (!answered_yes(ask())) return FormatsSave::written;
  if (!textfile::make_folders(textfile::folder_of(own_format_name))) return FormatsSave::failed;
  const std::string shared = format_name;
  format_name = own_format_name;
  auto lock = textfile::Lock::open(format_name);
  FormatsSave result = lock && lock->acquire() ? rewrite(true, true, *lock) : FormatsSave::failed;
  lock.reset();
  if (result != FormatsSave::written) format_name = shared;
  open_formats();
  return result;
}

// The formats were read from a file that is not the program's own to rewrite: the user's
// or the installed one for tavuunx, whose own file lies in the working folder; a file the
// user may not write for tavu.
bool goes_to_own_file() {
  if (own_format_name.empty() || format_name == own_format_name) return false;
  return edition().new_formats_to_own_file || !textfile::writable(format_name);
}

}  // namespace

FormatsSave write_formats(const std::function<std::string()>& ask) {
  if (MAXFORMAT >= MAX_FORMATS) return FormatsSave::refused;
  if (load_cut_short) return FormatsSave::failed;
  if (goes_to_own_file()) return write_own_formats(ask);
  // Two programs (either edition, any user) may add formats at the same time: each
  // rewrite holds the lock from its reading of the file to its replacement, so none is
  // written from a table that another has outdated. A lock file that cannot be made
  // means a folder that cannot be written: nothing to ask then.
  auto lock = textfile::Lock::open(format_name);
  if (!lock) return FormatsSave::failed;
  // The question comes before the lock, which is never held while someone is typing.
  const bool add = answered_yes(ask());
  FormatsSave result = lock->acquire() ? rewrite(add, false, *lock) : FormatsSave::failed;
  lock.reset();
  open_formats();
  return result;
}
