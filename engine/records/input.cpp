#include "engine/records/input.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/charsets/encoding.h"
#include "engine/charsets/replacements.h"
#include "engine/core/edition.h"
#include "engine/core/number.h"
#include "engine/job/clean.h"
#include "engine/job/job.h"
#include "engine/records/csv.h"

namespace {

// The widest field a terminal store takes: 253 bytes, one blank and the terminator.
constexpr int kWidestTerminalField = 253;

// The latest open_input refused a name that is no regular file.
bool not_a_file = false;

// The latest delimited record, when it came the fast way: where its delimiters stand in
// mes (the first of them, one for each store), and how many. A read looks for the next
// record's cuts in the other array, so that a record read the long way, or none at all,
// leaves the latest one's cuts whole.
uint16_t cuts_of[2][NCHAMP];
int latest_cuts = 0;
// The latest record came the fast way and is not split yet; split_owed: the run has
// placed it straight from its text.
bool record_plain = false;
bool split_owed = false;
// Where it lies, its fields starting where quoted_starts says when it is a spreadsheet
// record.
RecordCuts latest_record{};
uint16_t quoted_starts[NCHAMP];
std::size_t fields_plain = 0;

uint16_t* next_cuts() {
  return cuts_of[1 - latest_cuts];
}
void take_next_cuts(std::size_t count, const uint16_t* starts = nullptr) {
  latest_cuts = 1 - latest_cuts;
  latest_record = {mes.c_str(), cuts_of[latest_cuts], count, starts};
}

// The stores past this one are known empty: they were emptied when a run started or by
// the last split, and the split is the only writer of a delimited run's stores. A split
// empties only the stores between the fields it fills and this mark. Until the first
// run it is every store.
int stores_filled = NCHAMP - 1;

// Bytes that are read only to be skipped (a long displacement, fields beyond the
// stores, the part of a field that does not fit its store).
char scratch[4096];

int width_of(int16_t w) {
  return w < 0 ? 0 : w;
}

// Reads and drops n bytes; returns how many the file still had.
std::size_t skip_bytes(std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    std::size_t want = std::min(n - got, sizeof scratch);
    std::size_t part = pinput->read(scratch, want);
    got += part;
    if (part < want) break;
  }
  return got;
}

// The layout counts the file's bytes; with an encoding, the bytes of a field are then
// read as characters of the data into the store.
std::size_t read_encoded_into(LIGNE& store, std::size_t n) {
  std::size_t keep = std::min(n, sizeof scratch);
  std::size_t got = pinput->read(scratch, keep);
  recode_field(std::string_view(scratch, got), store);
  if (got == keep && n > keep) got += skip_bytes(n - keep);
  return got;
}

// Reads n bytes into a store; what does not fit is read and dropped, so the fields
// after it stay where the layout puts them. The text ends at its first zero byte.
std::size_t read_into(LIGNE& store, std::size_t n) {
  if (codage_active()) return read_encoded_into(store, n);
  std::size_t keep = std::min(n, LIGNE::limit());
  std::size_t got = pinput->read(store.data(), keep);
  store.data()[got] = 0;
  store.resync();
  if (got == keep && n > keep) got += skip_bytes(n - keep);
  return got;
}

// The displacement is skipped before the first record of every run. The terminal
// program keeps those bytes in the store of field 0 when they fit it; a longer
// displacement is skipped whole and kept nowhere.
void skip_displacement() {
  std::size_t n = static_cast<std::size_t>(width_of(deplacement));
  std::size_t got;
  if (!edition().windowed && n <= LIGNE::limit()) {
    got = read_into(champ[0], n);
  } else {
    champ[0].clear();
    got = skip_bytes(n);
  }
  lc[0] = static_cast<int16_t>(got);
}

// The leading fields of a layout that may be taken straight from the read buffer: those
// that have a store and fit it whole (ends[k] is where field k ends in the record), so
// that a field too wide, or one past the stores, is read the plain way, which cuts or
// skips it. Worked out once a run, as every record of it is cut alike.
struct FastLayout {
  int fields = 0;
  std::size_t ends[NCHAMP] = {};
};
FastLayout fast_layout;

// The fields take_plain_fields took where they lie, and the count of the reader's
// refills then: they lie there only until the next one.
FixedFields fixed_taken;
std::size_t fixed_taken_refills = 0;

// A run that places the fields of fixed-length records from where they lie
// (fixed_fields) has their stores take them only when they must (owing): before the
// read buffer may take new data, before the plain way reads over them, and when the run
// ends. owed_count: the fields of fixed_taken the stores owe; once the run has placed
// that record (owed_placed), the fields it cleans (bit k of owed_trims for field k) go
// into their stores trimmed as its cleaning trims them (owed_windowed: by the windowed
// program's rules).
bool owing = false;
std::size_t owed_count = 0;
bool owed_placed = false;
uint64_t owed_trims = 0;
bool owed_windowed = false;
static_assert(NCHAMP <= 64, "a bit for each field");
// The bytes the buffer must hold for a record to be read without its taking new data:
// twice the layout's (CR LF is two bytes and one character in text mode), and a line end.
std::size_t record_reach = 0;

// Store k, holding its field of a record the run has placed, is cut as the run's
// cleaning cut that field, when the run cleans it.
void trim_placed_field(std::size_t k) {
  if (owed_trims >> k & 1)
    champ[k].truncate(plain_field_length_ahead(champ[k].c_str(), champ[k].size(), owed_windowed));
}

// The stores of the fields owed past the first `from` take them.
void pay_owed(const FixedFields& taken, std::size_t from) {
  for (std::size_t k = from + 1; k <= owed_count; ++k) {
    champ[k].assign_padded(taken.field(k));
    if (owed_placed) trim_placed_field(k);
  }
  owed_count = std::min(owed_count, from);
}

void plan_fast_layout() {
  fast_layout.fields = 0;
  record_reach = 2;
  for (int k = 1; k < nbrechamp; ++k) record_reach += 2 * static_cast<std::size_t>(width_of(lc[k]));
  if (!fast_records_enabled() || codage_active()) return;
  const int fields = std::min(nbrechamp - 1, edition().field_stores);
  for (int k = 1; k <= fields; ++k) {
    const auto want = static_cast<std::size_t>(width_of(lc[k]));
    if (want > LIGNE::limit()) return;
    fast_layout.ends[k] = fast_layout.ends[k - 1] + want;
    fast_layout.fields = k;
  }
}

// The fields of the record that lie whole in the read buffer before its first control
// byte are taken where they lie: they hold neither a control byte nor a zero byte, and
// read as they lie in either mode. Returns how many, from field 1; their stores get them
// unless owe.
int take_plain_fields(bool owe) {
  const int most = fast_layout.fields;
  if (most == 0) return 0;
  const std::size_t* ends = fast_layout.ends;
  const std::string_view ahead = pinput->plain_ahead(ends[most]);
  // Counted from the last: a record is mostly plain but for its line end.
  int whole = most;
  while (whole > 0 && ends[whole] > ahead.size()) --whole;
  fixed_taken = {ahead.data(), ends, static_cast<std::size_t>(whole)};
  fixed_taken_refills = pinput->refills();
  pinput->take(ends[whole]);
  if (owe) return whole;
  // The copies are made in a loop of their own, which reads each field's end once.
  const char* text = ahead.data();
  std::size_t from = 0;
  for (int k = 1; k <= whole; ++k) {
    const std::size_t to = ends[k];
    champ[k].assign_padded(std::string_view(text + from, to - from));
    from = to;
  }
  return whole;
}

// Most layouts of text records count the line end as a field of one byte, which reads as
// one line feed: on the fast way (a field the layout's plan takes), it is taken as such at
// once when it comes next (CR LF too in text mode).
bool line_end_field(int k, std::size_t width) {
  if (width != 1 || k > fast_layout.fields || !pinput->take_line_end()) return false;
  champ[k].assign_plain(std::string_view("\n", 1));
  return true;
}

void read_fixed_record(bool first) {
  if (first) {
    skip_displacement();
    plan_fast_layout();
  }
  const int fields = nbrechamp - 1;
  const FixedFields before = fixed_taken;
  // The stores may owe the fields of a record that lies whole in the buffer.
  const bool owe = owing && pinput->bytes_buffered() >= record_reach;
  if (!owe && owed_count) pay_owed(before, 0);
  fixed_taken.count = 0;
  const int taken = take_plain_fields(owe);
  if (owe) {
    // Those of the record before that this one does not take over go into their stores
    // before the plain way reads over them, or the data ends.
    if (owed_count > static_cast<std::size_t>(taken))
      pay_owed(before, static_cast<std::size_t>(taken));
    owed_count = static_cast<std::size_t>(taken);
    owed_placed = false;
  }
  fields_plain = static_cast<std::size_t>(taken);
  std::size_t total = fast_layout.ends[taken];
  if (taken > 0) etat = static_cast<int>(total - fast_layout.ends[taken - 1]);
  for (int k = taken + 1; k <= fields; ++k) {
    std::size_t want = static_cast<std::size_t>(width_of(lc[k]));
    std::size_t got = k > edition().field_stores ? skip_bytes(want)
                      : line_end_field(k, want)  ? 1
                                                 : read_into(champ[k], want);
    etat = static_cast<int>(got);
    total += got;
    // A short field before the last ends the data; the last one is used as it came.
    if (k < fields && got < want) {
      res = false;
      return;
    }
  }
  // A record that found no byte at all ends the data too, or a layout with a single
  // field (or none, or only empty ones) would never reach the end of its file.
  res = total > 0;
}

// A line of the data into `into`, without its line end: as bytes, or in the printer's
// encoding. cut tells that the line was longer than a record holds: its rest comes next.
// Inlined into the plain reading of every record, as it was before spreadsheet exports
// took its address.
[[gnu::always_inline]] inline bool read_record_line(LIGNE& into, bool& cut) {
  if (codage_active()) {
    if (!read_encoded_line(*pinput, into, &cut)) return false;
    // A record's first line is read into mes; those joined after it, where they join.
    if (latest_line_replaced()) [[unlikely]] {
      mark_latest_line();
      if (&into == &mes) place_line_replacements(0, mes.size());
    }
    return true;
  }
  const std::size_t read = pinput->read_line(into, LIGNE::limit());
  if (read == 0) return false;
  // The text may end early, at a zero byte: the line's bytes say where it ended.
  const bool line_end = into.data()[read - 1] == '\n';
  if (line_end && into.size() == read) into.truncate(into.size() - 1);
  // A line of exactly the buffer's length is one record: its line end, left for the
  // next read, must not make an empty record of its own.
  cut = !line_end && read == LIGNE::limit() && !pinput->take_line_end();
  return true;
}

// A plain line of a spreadsheet export (no control byte but its delimiter, its line end
// in the read buffer), taken at once as the reading thread found it when it did.
bool take_csv_line(LIGNE& into) {
  if (!fast_records_enabled() || codage_active()) return false;
  uint16_t no_cut[1];
  textfile::Reader::Cuts cuts{no_cut, 0};
  return pinput->take_plain_line(into, LIGNE::limit(), csv_delimiter(), cuts);
}

bool read_long_csv_line(LIGNE& into, bool& cut) {
  // A record the run placed straight from mes is split before the long way reads a
  // record's first line over it (or finds none), as a delimited record is.
  if (&into == &mes && split_owed) split_record();
  return read_record_line(into, cut);
}

// A line of a spreadsheet export, as read_record_line reads it, a plain one the fast way.
bool read_csv_line(LIGNE& into, bool& cut) {
  if (!take_csv_line(into)) return read_long_csv_line(into, cut);
  cut = false;
  return true;
}

// A spreadsheet record, read into mes (read_rest_of_csv_record): when its fields lie
// whole in it, it is cut there, and split only when it must be, as a delimited record
// taken the fast way; a first line taken the fast way (no control byte but its
// delimiters) and cut with its quotes closed is the whole record, with no more looking.
void read_spreadsheet_record(char d) {
  bool cut = false;
  const bool plain = take_csv_line(mes);
  if (!plain && !read_long_csv_line(mes, cut)) {
    mes.clear();
    res = record_plain = split_owed = false;
    return;
  }
  // The record read replaced the one owed, or that one was split first.
  res = true;
  split_owed = false;
  const auto printable = [](char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; };
  const int stores = edition().field_stores;
  CsvCuts cuts{quoted_starts, next_cuts()};
  bool whole =
      fast_records_enabled() && cut_csv_record(mes, d, stores, cuts, plain && printable(d));
  if (!(whole && cuts.closed && !cut) &&
      read_rest_of_csv_record(
          mes, d, [](LIGNE& into, bool& c) { return read_csv_line(into, c); }, cut))
    whole = fast_records_enabled() && cut_csv_record(mes, d, stores, cuts);
  if (whole) take_next_cuts(cuts.count, quoted_starts);
  record_plain = whole;
}

char delimiter_char() {
  return delimiteur && !delimiteur->empty() ? (*delimiteur)[0] : 0;
}

// The replaced characters of a record taken the fast way: counted whole when every field
// of it that holds text is printed once on each label and none went past the stores (as
// most jobs print their records), else found where they stand.
void settle_replacements(long replaced, bool stored) {
  const RecordCuts& cuts = latest_record;
  bool whole = stored;
  for (std::size_t k = 1; whole && k <= cuts.count; ++k) {
    const std::size_t from = k == 1 ? 0 : cuts.ends[k - 2] + 1u;
    whole = printed_once(static_cast<int>(k)) || from == cuts.ends[k - 1];
  }
  if (whole) {
    note_whole_record_replacements(replaced);
    return;
  }
  mark_latest_line();
  place_line_replacements(0, mes.size());
}

// A line with no control byte but its delimiters, read and cut in one pass straight
// from the read buffer (brought into the printer's encoding on the way when the job has
// one): most records of most files.
bool take_plain_record() {
  if (!fast_records_enabled()) return false;
  const char d = delimiter_char();
  if (d == 0) return false;
  textfile::Reader::Cuts cuts{next_cuts(), static_cast<std::size_t>(edition().field_stores)};
  if (codage_active() ? !take_plain_encoded_line(*pinput, mes, d, cuts)
                      : !pinput->take_plain_line(mes, LIGNE::limit(), d, cuts))
    return false;
  // Fewer delimiters than stores: every field of the line has its store.
  const bool stored = cuts.count < cuts.most;
  // The closing delimiter has room: the line left one character at least.
  if (cuts.count < cuts.most) cuts.at[cuts.count++] = static_cast<uint16_t>(mes.size());
  mes.push_back(d);
  take_next_cuts(cuts.count);
  if (codage_active()) [[unlikely]]
    if (const long replaced = latest_line_replaced()) settle_replacements(replaced, stored);
  return true;
}

// Bytes of a word, each flagged in its high bit, exactly (no byte flags its neighbour):
// those equal to zero, and those below 32 or equal to 127.
constexpr uint64_t kLows = 0x7f7f7f7f7f7f7f7fu, kHighs = 0x8080808080808080u;
constexpr uint64_t kOnes = 0x0101010101010101u;
inline uint64_t zero_bytes(uint64_t x) {
  return ~(((x & kLows) + kLows) | x) & kHighs;
}
inline uint64_t control_bytes(uint64_t w) {
  const uint64_t below_32 = ~(((w & kLows) + kOnes * 0x60) | w) & kHighs;
  return below_32 | zero_bytes(w ^ kLows);
}

// A record that came the long way (in the printer's encoding, or across the read
// buffer's edge) and ended with its closing delimiter: when it holds no control byte but
// its delimiters, its cuts are taken here, eight bytes at a time, so that it is split and
// cleaned as a record taken the fast way is.
bool cut_read_record(char d) {
  // The flags are found in memory order only on a little-endian machine; elsewhere such
  // records keep the long way.
  if constexpr (std::endian::native != std::endian::little) return false;
  const char* text = mes.c_str();
  const std::size_t n = mes.size();
  const auto most = static_cast<std::size_t>(edition().field_stores);
  const uint64_t spread = kOnes * static_cast<unsigned char>(d);
  uint16_t* cut_at = next_cuts();
  std::size_t count = 0;
  // The store's slack after the text lets the last word be read whole; its bytes past
  // the text are masked off.
  for (std::size_t at = 0; at < n; at += 8) {
    uint64_t w;
    std::memcpy(&w, text + at, 8);
    const std::size_t left = n - at;
    const uint64_t inside = left >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * left)) - 1;
    const uint64_t delimiters = zero_bytes(w ^ spread) & inside;
    if (control_bytes(w) & ~delimiters & inside) return false;
    for (uint64_t m = delimiters; m && count < most; m &= m - 1)
      cut_at[count++] =
          static_cast<uint16_t>(at + static_cast<std::size_t>(std::countr_zero(m)) / 8);
  }
  take_next_cuts(count);
  return true;
}

void read_delimited_record() {
  closing_delimiter_implied = false;
  if (const char d = csv_delimiter()) {
    read_spreadsheet_record(d);
    return;
  }
  if (take_plain_record()) {
    record_plain = true;
    split_owed = false;
    res = true;
    return;
  }
  // A record the run placed straight from its text is split before the long way reads
  // over it in mes (or finds no record at all), so that the stores end the run holding
  // the last record, as if every record had been split.
  if (split_owed) split_record();
  record_plain = false;
  bool cut;
  if (!read_record_line(mes, cut)) {
    res = false;
    return;
  }
  res = true;
  // With no delimiter the record is not split: the line is field 1 whole.
  if (!delimiteur || delimiteur->empty() || (*delimiteur)[0] == 0) return;
  if (mes.push_back((*delimiteur)[0]) == 0)
    closing_delimiter_implied = true;
  else if (fast_records_enabled())
    record_plain = cut_read_record((*delimiteur)[0]);
}

// A layout whose fields hold no byte (an empty file, a line end alone, widths of 0)
// cuts no record out of any data.
bool layout_is_empty() {
  for (int k = 1; k < nbrechamp; ++k)
    if (lc[k] > 0) return false;
  return true;
}

// Calls field(k, from, to) for each field k (from 1) of the delimited record in mes,
// bytes from to to, up to the stores'th; returns the number of fields.
template <class Field>
int each_field(int stores, Field field) {
  if (!delimiteur || delimiteur->empty() || (*delimiteur)[0] == 0) {
    field(1, 0, mes.size());
    return 1;
  }
  const char d = (*delimiteur)[0];
  const char* text = mes.c_str();
  std::size_t at = 0;
  // Fields beyond the stores are ignored.
  for (int k = 1; k <= stores; ++k) {
    const void* found = std::memchr(text + at, d, mes.size() - at);
    if (!found) {
      // What follows the last delimiter is not a field, unless the record filled mes
      // and its closing delimiter stood for the end.
      if (!closing_delimiter_implied) return k - 1;
      field(k, at, mes.size());
      return k;
    }
    std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - text);
    field(k, at, end);
    at = end + 1;
  }
  return stores;
}

// Fills champ[1], champ[2], ... from mes; returns the number of fields stored.
int store_fields(int stores) {
  return each_field(stores, [](int k, std::size_t from, std::size_t to) {
    champ[k].assign(mes, from, to - from);
  });
}

// The stores that the record's replaced characters go into, by the split's own rule.
void count_field_replacements() {
  if (const char d = csv_delimiter()) {
    for_each_csv_piece(mes, d, [](int k, std::size_t pos, std::size_t len) {
      count_store_replacements(k, pos, pos + len);
    });
    return;
  }
  each_field(edition().field_stores, [](int k, std::size_t from, std::size_t to) {
    count_store_replacements(k, from, to);
  });
}

}  // namespace

InputKind open_input(std::string_view name, const std::optional<std::string>& layout) {
  inputfile = name.empty() ? std::string("ECRAN") : std::string(name);
  if (inputfile == "ECRAN") {
    ALECRAN = 1;
    return InputKind::screen;
  }
  ALECRAN = 0;
  not_a_file = false;
  pinput = textfile::Reader::open(inputfile, textfile::Mode::text);
  if (!pinput) return InputKind::not_opened;
  // Every run reads the data again from its start, the header first: a pipe or a device
  // gives other bytes each time, or bytes without end (/dev/zero).
  if (!pinput->id()) {
    pinput.reset();
    not_a_file = true;
    errno = EINVAL;
    return InputKind::not_opened;
  }
  FIXED = 0;
  if (!layout) return InputKind::delimited;
  // A layout file that cannot be opened is passed over: the records are delimited.
  auto pdef = textfile::Reader::open(*layout, textfile::Mode::text);
  if (!pdef) return InputKind::delimited;
  const bool fits = load_layout(*pdef);
  // One that cannot be read is passed over the same way, rather than cutting every
  // record by a layout of nothing; so is one that holds no field at all.
  if (pdef->failed()) return InputKind::delimited;
  if (layout_is_empty()) return InputKind::empty_layout;
  auto mode = edition().fixed_binary ? textfile::Mode::binary : textfile::Mode::text;
  pinput = textfile::Reader::open(inputfile, mode);
  if (!pinput) return InputKind::not_opened;
  FIXED = 1;
  return fits ? InputKind::fixed : InputKind::too_wide;
}

std::string input_failure_reason(int err) {
  return not_a_file ? "pas un fichier ordinaire" : std::strerror(err);
}

bool load_layout(textfile::Reader& layout) {
  fast_layout.fields = 0;  // until a run plans the new layout
  res = layout.read_line(mes, LIGNE::limit());
  if (layout.failed()) {
    nbrechamp = 0;  // what was read is no layout; the caller passes the file over
    return true;
  }
  // Runs of ";" count as one and a ";" at the start is skipped. Widths beyond what lc
  // holds are ignored.
  int tokens = 0;
  std::string_view line = mes.view();
  while (!line.empty() && tokens < edition().layout_widths - 1) {
    auto start = line.find_first_not_of(';');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    auto end = std::min(line.find(';'), line.size());
    lc[++tokens] = read_int16(line.substr(0, end));
    line.remove_prefix(end);
  }
  nbrechamp = tokens;
  if (edition().check_layout_width)
    for (int k = 1; k < nbrechamp; ++k)
      if (lc[k] > kWidestTerminalField) return false;
  return true;
}

void read_record(bool first) {
  if (!pinput) {
    res = false;
    return;
  }
  // Each run starts from empty stores, so that no field is left from an earlier run (or
  // an earlier job): a fixed-record layout fills only the fields it names.
  if (first) {
    for (int k = 1; k < NCHAMP; ++k) champ[k].clear();
    stores_filled = 0;
    record_plain = split_owed = false;  // what mes held then is no record of this run
    owed_count = 0;
  }
  if (first && codage_active()) start_encoded_reading(*pinput);
  start_record_replacements();
  if (FIXED) {
    // A layout fills the stores it names, which a split after it must not trust empty.
    stores_filled = NCHAMP - 1;
    read_fixed_record(first);
  } else {
    read_delimited_record();
    if (record_replacements_placed()) count_field_replacements();
  }
  // What a failed read left is no record: it ended early, not where the data ends.
  if (pinput->failed()) res = false;
}

std::size_t plain_fields() {
  return fields_plain;
}

FixedFields fixed_fields() {
  if (!FIXED || !pinput || pinput->refills() != fixed_taken_refills) return {};
  return fixed_taken;
}

void owe_fixed_fields(bool on, uint64_t trimmed, bool windowed) {
  if (!on) pay_owed(fixed_taken, 0);
  owing = on;
  owed_trims = trimmed;
  owed_windowed = windowed;
}

void fixed_record_placed() {
  owed_placed = true;
  // A record the stores took as it was read (not owed) has them cut now.
  if (owed_count == 0)
    for (std::size_t k = 1; k <= fixed_taken.count; ++k) trim_placed_field(k);
}

const RecordCuts* unsplit_record() {
  if (!record_plain) return nullptr;
  split_owed = true;
  return &latest_record;
}

namespace {

// The split of a record taken the fast way: its cuts are known. Returns the number of
// fields stored.
int split_plain_record() {
  const uint16_t* cut_at = latest_record.ends;
  const std::size_t cut_count = latest_record.count;
  std::size_t at = 0;
  for (std::size_t k = 0; k < cut_count; ++k) {
    if (latest_record.starts) at = latest_record.starts[k];
    champ[k + 1].assign_plain(mes, at, cut_at[k] - at);
    at = cut_at[k] + 1u;
  }
  fields_plain = cut_count;
  return static_cast<int>(cut_count);
}

}  // namespace

void split_record() {
  fields_plain = 0;
  const int stores = edition().field_stores;
  // The cuts are for the record just read, and for no text put in mes since.
  const bool plain = record_plain;
  record_plain = split_owed = false;
  const char d = csv_delimiter();
  bool control = true;
  const int stored = plain ? split_plain_record()
                     : d   ? split_csv_record(mes, d, champ, stores, &control)
                           : store_fields(stores);
  // A spreadsheet record with no control byte at all (a quoted field may hold the
  // delimiter, so even a control delimiter counts) has fields that need only a trim.
  if (d && fast_records_enabled() && !control) fields_plain = static_cast<std::size_t>(stored);
  // A field the record does not have is empty: it must never show the previous
  // record's value (another person's street on this person's label).
  const int filled = std::min(stores, stores_filled);
  for (int k = stored + 1; k <= filled; ++k) champ[k].clear();
  stores_filled = stored;
}
