#include "engine/records/delimited_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/charsets/encoding.h"
#include "engine/charsets/replacements.h"
#include "engine/core/edition.h"
#include "engine/records/csv.h"
#include "engine/records/fast_records.h"
#include "engine/records/record_reader.h"
#include "text/byte_class.h"

namespace {

char delimiter_char() {
  return delimiteur && !delimiteur->empty() ? (*delimiteur)[0] : 0;
}

// Calls field(k, from, to) for each field k (from 1) of the delimited record in mes,
// bytes from to to, up to the stores'th; returns the number of fields. When the record
// goes on after the stores'th field's delimiter, rest (when given) takes where.
template <class Field>
int each_field(int stores, Field field, std::size_t* rest = nullptr) {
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
  if (rest) *rest = at;
  return stores;
}

// Whether the fields of the record in mes from the one that starts at `from` on hold any
// text: any byte but the delimiter d. Looked at only for a record with fields past the
// stores, so out of line.
[[gnu::noinline]] bool text_from(std::size_t from, char d) {
  return from < mes.size() &&
         mes.view().substr(from).find_first_not_of(d) != std::string_view::npos;
}

}  // namespace

// A line of the data into `into`, without its line end: as bytes, or in the printer's
// encoding. cut tells that the line was longer than a record holds: its rest comes next.
// Inlined into the plain reading of every record, as it was before spreadsheet exports
// took its address.
[[gnu::always_inline]] inline bool DelimitedReader::read_record_line(LIGNE& into, bool& cut) {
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
[[gnu::always_inline]] inline bool DelimitedReader::take_csv_line(LIGNE& into) {
  if (!fast_records_enabled() || codage_active()) return false;
  uint16_t no_cut[1];
  textfile::Reader::Cuts cuts{no_cut, 0};
  if (!pinput->take_plain_line(into, LIGNE::limit(), csv_delimiter(), cuts)) return false;
  ++lines_read_;
  return true;
}

bool DelimitedReader::read_long_csv_line(LIGNE& into, bool& cut) {
  // A record the run placed straight from mes is split before the long way reads a
  // record's first line over it (or finds none), as a delimited record is.
  if (&into == &mes && held_ == Held::placed) split();
  if (!read_record_line(into, cut)) return false;
  if (!cut) ++lines_read_;
  return true;
}

// A line of a spreadsheet export, as read_record_line reads it, a plain one the fast way.
bool DelimitedReader::read_csv_line(LIGNE& into, bool& cut) {
  if (!take_csv_line(into)) return read_long_csv_line(into, cut);
  cut = false;
  return true;
}

// A spreadsheet record, read into mes (read_rest_of_csv_record): when its fields lie
// whole in it, it is cut there, and split only when it must be, as a delimited record
// taken the fast way; a first line taken the fast way (no control byte but its
// delimiters) and cut with its quotes closed is the whole record, with no more looking.
[[gnu::always_inline]] inline void DelimitedReader::read_spreadsheet(char d) {
  bool cut = false;
  const bool plain = take_csv_line(mes);
  if (!plain && !read_long_csv_line(mes, cut)) {
    mes.clear();
    res = false;
    held_ = Held::settled;
    return;
  }
  // The record read replaced the one owed, or that one was split first.
  res = true;
  held_ = Held::text;
  const auto printable = [](char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; };
  const int stores = stores_;
  CsvCuts cuts{quoted_starts_, next_cuts()};
  bool whole =
      fast_records_enabled() && cut_csv_record(mes, d, stores, cuts, plain && printable(d));
  // A record that may go on past its first line, or past the stores (its cuts did not
  // reach its end): the only ones that can drop anything.
  if (!(whole && cuts.closed && !cut)) {
    // Where the record begins: its first line is counted once it was read whole.
    const long first_line = lines_read_ + (cut ? 1 : 0);
    const RestOfRecord rest = read_rest_of_csv_record(
        mes, d, [](LIGNE& into, bool& c) { return job_records.delimited().read_csv_line(into, c); },
        cut);
    if (rest != RestOfRecord::none)
      whole = fast_records_enabled() && cut_csv_record(mes, d, stores, cuts);
    if (rest == RestOfRecord::cut_short) return refuse(first_line);
    // A record cut where it lies has the fields past its stores looked at now; one held as
    // text, by its split.
    if (whole && !cuts.closed && csv_text_past(mes, d, cuts)) ++report_.fields_past_stores;
  }
  if (whole) take_next_cuts(cuts.count, quoted_starts_);
  held_ = whole ? Held::cut : Held::text;
}

// The replaced characters of a record taken the fast way: counted whole when every field
// of it that held text in the data is printed once on each label and none went past the
// stores (as most jobs print their records), else found where they stand. A field left
// empty by a character that came out as no byte still holds it; a character that came out
// as the delimiter is on no label (and with none so made, the line's delimiters are the
// data's, so that its fields are the data's).
void DelimitedReader::settle_replacements(long replaced, bool stored, char d) {
  const RecordCuts& cuts = latest_;
  // Stored, the cuts are the line's delimiters and its end.
  bool whole = stored && latest_line_count(d) + 1 == cuts.count;
  for (std::size_t k = 1; whole && k <= cuts.count; ++k) {
    const std::size_t from = k == 1 ? 0 : cuts.ends[k - 2] + 1u;
    whole = printed_once(static_cast<int>(k)) ||
            (from == cuts.ends[k - 1] && latest_line_field_empty(d, k));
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
// one): most records of most files, so inlined into the read of each.
[[gnu::always_inline]] inline bool DelimitedReader::take_plain_record() {
  if (!fast_records_enabled()) return false;
  const char d = delimiter_char();
  if (d == 0) return false;
  textfile::Reader::Cuts cuts{next_cuts(), static_cast<std::size_t>(stores_)};
  if (codage_active() ? !take_plain_encoded_line(*pinput, mes, d, cuts)
                      : !pinput->take_plain_line(mes, LIGNE::limit(), d, cuts))
    return false;
  // Fewer delimiters than stores: every field of the line has its store.
  const bool stored = cuts.count < cuts.most;
  // The closing delimiter has room: the line left one character at least.
  if (cuts.count < cuts.most)
    cuts.at[cuts.count++] = static_cast<uint16_t>(mes.size());
  else if (text_from(cuts.at[cuts.most - 1] + 1u, d))
    ++report_.fields_past_stores;
  mes.push_back(d);
  take_next_cuts(cuts.count);
  if (codage_active()) [[unlikely]]
    if (const long replaced = latest_line_replaced()) settle_replacements(replaced, stored, d);
  return true;
}

// A record that came the long way (in the printer's encoding, or across the read
// buffer's edge) and ended with its closing delimiter: when it holds no control byte but
// its delimiters, its cuts are taken here, eight bytes at a time, so that it is split and
// cleaned as a record taken the fast way is.
bool DelimitedReader::cut_read_record(char d) {
  const char* text = mes.c_str();
  const std::size_t n = mes.size();
  uint16_t* const cut_at = next_cuts();
  uint16_t* next = cut_at;
  // A block read from any place in a line's text stays within the line's slack; its bytes
  // past the text are masked off.
  for (std::size_t at = 0; at < n; at += 32) {
    const auto [others, seps] = byte_class::Block<byte_class::Vec32>(text + at).controls_and(d);
    if (byte_class::keep_first(others, n - at)) return false;
    byte_class::put_places(byte_class::keep_first(seps, n - at), at, next, cut_at + stores_);
  }
  // As many delimiters as stores: the record may go on past them.
  if (next == cut_at + stores_ && next != cut_at && text_from(next[-1] + 1u, d))
    ++report_.fields_past_stores;
  take_next_cuts(static_cast<std::size_t>(next - cut_at));
  return true;
}

// A delimited line as the old programs read it, into mes.
[[gnu::always_inline]] inline void DelimitedReader::plain_record() {
  if (take_plain_record()) {
    held_ = Held::cut;
    res = true;
    return;
  }
  // A record the run placed straight from its text is split before the long way reads
  // over it in mes (or finds no record at all), so that the stores end the run holding
  // the last record, as if every record had been split.
  if (held_ == Held::placed) split();
  const bool rest_of_line = line_cut_ && at_cut();
  held_ = Held::text;
  bool cut;
  if (!read_record_line(mes, cut)) {
    // The line cut last ended the data after all: it made one record, and was no cut.
    if (rest_of_line && !cut_was_rest_) --report_.lines_split;
    line_cut_ = false;
    held_ = Held::settled;
    res = false;
    return;
  }
  // A spreadsheet export's line, counted as it was read, is one record.
  if (cut && spreadsheet_) [[unlikely]]
    return refuse(lines_read_);
  res = true;
  note_line(cut, rest_of_line);
  // With no delimiter the record is not split: the line is field 1 whole.
  if (!delimiteur || delimiteur->empty() || (*delimiteur)[0] == 0) return;
  if (mes.push_back((*delimiteur)[0]) == 0)
    closing_delimiter_implied = true;
  else if (fast_records_enabled() && cut_read_record((*delimiteur)[0]))
    held_ = Held::cut;
}

void DelimitedReader::read() {
  closing_delimiter_implied = false;
  if (spreadsheet_) [[unlikely]] {
    if (csv_) return read_spreadsheet(csv_);
    return read_header_record();
  }
  plain_record();
}

// A record of a spreadsheet export that is not quoted: a delimited line, whole, or refused
// when it is longer than mes holds (each record is one line, never read as two).
[[gnu::noinline]] void DelimitedReader::read_header_record() {
  ++lines_read_;
  plain_record();
}

// The record that does not fit mes is no record, and none is read after it.
void DelimitedReader::refuse(long line) {
  refused_line_ = line;
  mes.clear();
  res = false;
  held_ = Held::settled;
}

// Whether the reader of the data stands where the latest line cut left it.
bool DelimitedReader::at_cut() const {
  return pinput->refills() == cut_refills_ && pinput->bytes_buffered() == cut_buffered_;
}

// A line read the long way: a line cut at a record's length counts at its first record,
// however many its rest makes.
void DelimitedReader::note_line(bool cut, bool rest_of_line) {
  line_cut_ = cut;
  if (!cut) return;
  cut_was_rest_ = rest_of_line;
  cut_refills_ = pinput->refills();
  cut_buffered_ = pinput->bytes_buffered();
  if (!rest_of_line) ++report_.lines_split;
}

// Fills champ[1], champ[2], ... from mes; returns the number of fields stored.
int DelimitedReader::store_fields(int stores) {
  return each_field(stores, [](int k, std::size_t from, std::size_t to) {
    champ[k].assign(mes, from, to - from);
  });
}

// Whether a field of the record in mes past the stores holds text, by the split's rule.
bool DelimitedReader::text_past(int stores) const {
  if (const char d = csv_delimiter()) return csv_text_past(mes, d, stores);
  std::size_t rest = mes.size();
  each_field(
      stores, [](int, std::size_t, std::size_t) {}, &rest);
  return text_from(rest, delimiter_char());
}

void DelimitedReader::settle() {
  if (held_ != Held::text) return;
  held_ = Held::settled;
  if (text_past(stores_)) ++report_.fields_past_stores;
}

// The stores that the record's replaced characters go into, by the split's own rule.
void DelimitedReader::count_field_replacements() const {
  if (const char d = csv_delimiter()) {
    for_each_csv_piece(mes, d, [](int k, std::size_t pos, std::size_t len) {
      count_store_replacements(k, pos, pos + len);
    });
    return;
  }
  each_field(stores_, [](int k, std::size_t from, std::size_t to) {
    count_store_replacements(k, from, to);
  });
}

// The split of a record taken the fast way: its cuts are known. Returns the number of
// fields stored.
int DelimitedReader::split_plain_record() {
  const uint16_t* cut_at = latest_.ends;
  const std::size_t cut_count = latest_.count;
  std::size_t at = 0;
  for (std::size_t k = 0; k < cut_count; ++k) {
    if (latest_.starts) at = latest_.starts[k];
    champ[k + 1].assign_plain(mes, at, cut_at[k] - at);
    at = cut_at[k] + 1u;
  }
  return static_cast<int>(cut_count);
}

std::size_t DelimitedReader::split() {
  std::size_t plain = 0;
  const int stores = stores_;
  // The cuts are for the record just read, and for no text put in mes since.
  const bool cut = held_ >= Held::cut;
  const bool unsettled = held_ == Held::text;
  held_ = Held::settled;
  const char d = csv_delimiter();
  bool control = true;
  const int stored = cut ? split_plain_record()
                     : d ? split_csv_record(mes, d, champ, stores, &control)
                         : store_fields(stores);
  // A record read as text has what it drops counted by its first split, when that fills
  // every store (one cut was counted as it was read).
  if (unsettled && stored == stores && text_past(stores)) ++report_.fields_past_stores;
  if (cut) plain = static_cast<std::size_t>(stored);
  // A spreadsheet record with no control byte at all (a quoted field may hold the
  // delimiter, so even a control delimiter counts) has fields that need only a trim.
  if (d && fast_records_enabled() && !control) plain = static_cast<std::size_t>(stored);
  // A field the record does not have is empty: it must never show the previous
  // record's value (another person's street on this person's label).
  const int filled = std::min(stores, stores_filled_);
  for (int k = stored + 1; k <= filled; ++k) champ[k].clear();
  stores_filled_ = stored;
  return plain;
}

const RecordCuts* DelimitedReader::place_from_text() {
  if (held_ < Held::cut) return nullptr;
  held_ = Held::placed;
  return &latest_;
}

void DelimitedReader::take_next_cuts(std::size_t count, const uint16_t* starts) {
  latest_cuts_ = 1 - latest_cuts_;
  latest_ = {mes.c_str(), cuts_of_[latest_cuts_], count, starts};
}
