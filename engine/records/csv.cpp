#include "engine/records/csv.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "engine/charsets/replacements.h"
#include "engine/records/fast_records.h"
#include "text/byte_class.h"

namespace {

// The fast way's searches read a block of 16 bytes at a time, up to 15 bytes past a
// line's text: a line buffer has the slack of its own block copies.
static_assert(LIGNE::kBlock >= 16);

// Where a walk through a record stands: at the start of a field, inside an unquoted
// field, inside quotes, or just after a quote met inside quotes (which closes them unless
// another quote follows).
enum class At { start, plain, quoted, quote };

// The plain reading of a record's fields, byte by byte, for the reader (which only needs
// to know whether the quotes are still open at the end of a line) and for the splitter.
// Walks text from state `at`, calls take(k, pos, len) for each piece of the text of field
// k (counted from the first field of text, every field at least once), and returns the
// state at its end.
template <class Take>
At walk(std::string_view text, char d, At at, Take take) {
  const std::size_t n = text.size();
  std::size_t pos = 0;
  int k = 1;
  for (;;) {
    switch (at) {
      case At::start:
        if (pos == n) {
          take(k, pos, 0);
          return At::start;
        }
        // With a quote for a delimiter no field is ever quoted.
        at = text[pos] == '"' && d != '"' ? At::quoted : At::plain;
        if (at == At::quoted) ++pos;
        break;
      case At::quoted: {
        const std::size_t q = text.find('"', pos);
        if (q == std::string_view::npos) {
          take(k, pos, n - pos);
          return At::quoted;
        }
        take(k, pos, q - pos);
        pos = q + 1;
        at = At::quote;
        break;
      }
      case At::quote:
        if (pos == n) return At::quote;
        if (text[pos] == '"') {  // a doubled quote is one quote of the text
          take(k, pos, 1);
          ++pos;
          at = At::quoted;
        } else {
          at = At::plain;  // what follows the closing quote up to the delimiter is kept
        }
        break;
      case At::plain: {
        const std::size_t e = text.find(d, pos);
        if (e == std::string_view::npos) {
          take(k, pos, n - pos);
          return At::plain;
        }
        take(k, pos, e - pos);
        pos = e + 1;
        ++k;
        at = At::start;
        break;
      }
    }
  }
}

// The bytes of the 16 at p that are c, bit i for byte i. The block may run past a line
// buffer's text into its slack.
inline unsigned marks(const char* p, char c) {
  return byte_class::Block<byte_class::Vec16>(p).equal(c);
}

// Where the first c of a line's text stands from pos (at most n) on, or n when none comes
// before n. A block is read even from the text's end: what it finds there is clamped.
inline std::size_t find(const char* text, std::size_t pos, std::size_t n, char c) {
  for (;;) {
    if (const unsigned bits = marks(text + pos, c))
      return std::min(pos + static_cast<std::size_t>(std::countr_zero(bits)), n);
    pos += 16;
    if (pos >= n) return n;
  }
}

// Where the last quote of a line's n bytes of text stands; n when it has none.
std::size_t last_quote(const char* text, std::size_t n) {
  for (std::size_t end = n; end > 0;) {
    const std::size_t at = end >= 16 ? end - 16 : 0;
    if (const unsigned bits = byte_class::keep_first(marks(text + at, '"'), end - at))
      return at + static_cast<std::size_t>(std::bit_width(bits)) - 1;
    end = at;
  }
  return n;
}

// The fast reading of the same rules: the walk goes from quote to quote inside quotes and
// from delimiter to delimiter elsewhere, each found 16 bytes at a time, and passes from one
// state to the next without going round its loop where it can. A field's text is the
// bytes from its start to its delimiter but for the quotes the rules take away: one that
// opens the field, and one that closes quotes (of a doubled quote, the first). The sink
// gets the pieces between them, piece(from, to) for its current field, and field_end()
// after each delimiter; the walk stops at the start of a field when more() turns false.
// Returns the state at the end of the line.
// The walk may also take up a line where another left it: at pos, its current piece
// starting at from.
template <class Sink>
At scan(const LIGNE& line, char d, At at, Sink& sink, std::size_t pos = 0, std::size_t from = 0) {
  const char* text = line.c_str();
  const std::size_t n = line.size();
  const bool quoting = d != '"';  // with a quote for a delimiter no field is ever quoted
  for (;;) {
    switch (at) {
      case At::start:
        if (!sink.more()) return at;
        if (pos == n) {
          sink.piece(from, n);
          return At::start;
        }
        if (text[pos] != '"' || !quoting) {
          at = At::plain;
          break;
        }
        from = ++pos;
        at = At::quoted;
        [[fallthrough]];
      case At::quoted: {
        const std::size_t q = find(text, pos, n, '"');
        sink.piece(from, q);
        if (q == n) return At::quoted;
        from = pos = q + 1;
        at = At::quote;
        [[fallthrough]];
      }
      case At::quote:
        if (pos == n) {
          sink.piece(from, n);
          return At::quote;
        }
        if (text[pos] == '"') {  // a doubled quote: the second is text, the next piece's first
          ++pos;
          at = At::quoted;
          break;
        }
        if (text[pos] == d) {  // most quoted fields end with their closing quote
          sink.piece(from, pos);
          sink.field_end();
          from = ++pos;
          at = At::start;
          break;
        }
        at = At::plain;  // what follows the closing quote up to the delimiter is kept
        [[fallthrough]];
      case At::plain: {
        const std::size_t e = find(text, pos, n, d);
        sink.piece(from, e);
        if (e == n) return At::plain;
        sink.field_end();
        from = pos = e + 1;
        at = At::start;
        break;
      }
    }
  }
}

// The reader's sink: only the state at the end of a line matters.
struct NoFields {
  static bool more() { return true; }
  static void piece(std::size_t, std::size_t) {}
  static void field_end() {}
};

// The splitter's sink: each field's first piece is copied into its store, the others
// appended.
struct Fields {
  const LIGNE& mes;
  LIGNE* field;  // the store of the current field
  LIGNE* last;   // the last store
  bool started = false;

  bool more() const { return field <= last; }
  void piece(std::size_t from, std::size_t to) {
    if (!started) {
      field->assign_plain(mes, from, to - from);
      started = true;
    } else if (to != from) {
      field->append(mes, from, to - from);
    }
  }
  void field_end() {
    ++field;
    started = false;
  }
};

// Whether the fields of mes from the one that starts at `from` on hold any text: the plain
// walk over them alone, for a record whose cuts reached the stores.
[[gnu::noinline]] bool text_from(const LIGNE& mes, char d, std::size_t from) {
  bool text = false;
  walk(mes.view().substr(from), d, At::start,
       [&text](int, std::size_t, std::size_t len) { text |= len > 0; });
  return text;
}

// The walk's part: the field at `field` has its first piece, up to the quote at q, which
// does not close it right before a delimiter.
[[gnu::noinline]] int split_on(const LIGNE& mes, char d, LIGNE* fields, LIGNE* field, LIGNE* last,
                               std::size_t q) {
  Fields sink{mes, field, last, true};
  scan(mes, d, At::quote, sink, q + 1, q + 1);
  return static_cast<int>(std::min(sink.field, sink.last) - fields);
}

// The walk of most records: each field unquoted up to its delimiter, or in quotes that
// close right before its delimiter (or the record's end), is one piece of the text,
// take(k, from, to) for field k (from 1). It stops at the first field of any other kind
// (a doubled quote, text after the closing quote), once that field's first piece, up to
// the quote at q, is taken. Fields beyond stores are passed over.
struct WholeFields {
  int taken;            // the fields taken
  bool closed = false;  // it took the last field, its quotes closed (if it had any)
  int odd = 0;          // the field it stopped at, or 0
  std::size_t q = 0;    // where that field's first piece ends
};
template <bool quoting, class Take>  // with a quote for a delimiter no field is ever quoted
WholeFields whole_fields(const char* text, std::size_t n, char d, int stores, Take take) {
  // At the text's end text[pos] is its terminating zero, which opens no quotes.
  std::size_t pos = 0;
  for (int k = 1; k <= stores; ++k) {
    if (!quoting || text[pos] != '"') {
      const std::size_t e = find(text, pos, n, d);
      take(k, pos, e);
      if (e == n) return {k, true};
      pos = e + 1;
      continue;
    }
    const std::size_t from = pos + 1;
    const std::size_t q = find(text, from, n, '"');
    take(k, from, q);
    if (q + 1 >= n) return {k, q < n};
    if (text[q + 1] != d) return {k, false, k, q};
    pos = q + 2;
  }
  return {stores};
}

// The split of most records in one copy a field; at a field of any other kind the walk
// takes over from there. Returns the number of fields stored.
template <bool quoting>
int split_fast(const LIGNE& mes, char d, LIGNE* fields, int stores) {
  const WholeFields w = whole_fields<quoting>(mes.c_str(), mes.size(), d, stores,
                                              [&](int k, std::size_t from, std::size_t to) {
                                                fields[k].assign_plain(mes, from, to - from);
                                              });
  if (w.odd) return split_on(mes, d, fields, fields + w.odd, fields + stores, w.q);
  return w.taken;
}

At end_state(const LIGNE& line, char d, At at) {
  if (!fast_records_enabled())
    return walk(line.view(), d, at, [](int, std::size_t, std::size_t) {});
  NoFields none;
  return scan(line, d, at, none);
}

// Whether the quotes of a record's first line are closed at its end, for the many lines
// where that is sure without walking them: those without a quote, and those whose last
// run of quotes is of odd length and follows a byte that is not the delimiter. Such a run
// opens no field, so it comes inside quotes (its quotes close them, the next reopens
// them, and so on, the last closing them) or in an unquoted stretch (where quotes are
// text), and no quote comes after it. False for every other line, and the plain way.
bool surely_closed(const LIGNE& line, char d) {
  if (!fast_records_enabled()) return false;
  if (d == '"') return true;  // no field is quoted
  const char* text = line.c_str();
  const std::size_t n = line.size();
  const std::size_t last = last_quote(text, n);
  if (last == n) return true;
  std::size_t first = last;
  while (first > 0 && text[first - 1] == '"') --first;
  return first > 0 && text[first - 1] != d && (last - first) % 2 == 0;
}

// The lines after a record's first (or pieces of a long one) at a time; kept here so that
// the run allocates nothing.
LIGNE part;

// The record in mes, its first line read (cut when that goes on in the next read), when
// its quotes may be open at the end of that line: the lines after it while they are.
// Returns whether any of it found no room in mes.
[[gnu::noinline]] bool read_on(LIGNE& mes, char d, LineSource next_line, bool cut) {
  At at = end_state(mes, d, At::start);
  bool joined = false, dropped = false;
  for (;;) {
    if (!cut) {
      if (at != At::quoted) break;
      joined = true;  // the line end lies inside quotes: the record goes on
    }
    if (!next_line(part, cut)) break;
    if (joined && mes.push_back(' ') == 0) dropped = true;
    at = end_state(part, d, at);
    const std::size_t joined_at = mes.size();
    if (mes.append(part, 0, part.size()) < part.size()) dropped = true;
    place_line_replacements(joined_at, mes.size());
    joined = false;
  }
  return dropped;
}

}  // namespace

RestOfRecord read_rest_of_csv_record(LIGNE& mes, char d, LineSource next_line, bool cut) {
  if (!cut && surely_closed(mes, d)) return RestOfRecord::none;
  return read_on(mes, d, next_line, cut) ? RestOfRecord::cut_short : RestOfRecord::read;
}

int split_csv_record(const LIGNE& mes, char d, LIGNE* fields, int stores, bool* control) {
  if (fast_records_enabled()) {
    if (control) *control = byte_class::has_control(mes.c_str(), mes.size());
    stores = std::max(stores, 0);
    return d == '"' ? split_fast<false>(mes, d, fields, stores)
                    : split_fast<true>(mes, d, fields, stores);
  }
  int current = 0;
  walk(mes.view(), d, At::start, [&](int k, std::size_t pos, std::size_t len) {
    if (k > stores) return;
    if (k != current) {
      fields[k].clear();
      current = k;
    }
    fields[k].append(mes, pos, len);
  });
  if (control) *control = byte_class::has_control(mes.c_str(), mes.size());
  return current;
}

bool csv_text_past(const LIGNE& mes, char d, int stores) {
  bool text = false;
  walk(mes.view(), d, At::start,
       [&](int k, std::size_t, std::size_t len) { text |= k > stores && len > 0; });
  return text;
}

void for_each_csv_piece(const LIGNE& mes, char d,
                        void (*piece)(int k, std::size_t pos, std::size_t len)) {
  walk(mes.view(), d, At::start, piece);
}

bool cut_csv_record(const LIGNE& mes, char d, int stores, CsvCuts& cuts, bool no_control) {
  if (!no_control && byte_class::has_control(mes.c_str(), mes.size())) return false;
  const auto take = [&cuts](int k, std::size_t from, std::size_t to) {
    cuts.starts[k - 1] = static_cast<uint16_t>(from);
    cuts.ends[k - 1] = static_cast<uint16_t>(to);
  };
  stores = std::max(stores, 0);
  const WholeFields w = d == '"' ? whole_fields<false>(mes.c_str(), mes.size(), d, stores, take)
                                 : whole_fields<true>(mes.c_str(), mes.size(), d, stores, take);
  cuts.count = static_cast<std::size_t>(w.taken);
  cuts.closed = w.closed;
  return w.odd == 0;
}

bool csv_text_past(const LIGNE& mes, char d, const CsvCuts& cuts) {
  if (cuts.count == 0) return text_from(mes, d, 0);  // no store at all
  if (cuts.closed) return false;
  const std::size_t end = cuts.ends[cuts.count - 1];
  if (end >= mes.size()) return false;  // its last field's quotes stay open to its end
  // The stores'th field ends at its delimiter, or at the quote that closes it right before.
  return text_from(mes, d, end + (mes.c_str()[end] == d ? 1 : 2));
}
