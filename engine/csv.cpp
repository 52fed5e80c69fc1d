#include "engine/csv.h"

#include <string_view>

namespace {

// Where a walk through a record stands: at the start of a field, inside an unquoted
// field, inside quotes, or just after a quote met inside quotes (which closes them unless
// another quote follows).
enum class At { start, plain, quoted, quote };

// The one reading of a record's fields, for the reader (which only needs to know whether
// the quotes are still open at the end of a line) and for the splitter. Walks text from
// state `at`, calls take(k, pos, len) for each piece of the text of field k (counted from
// the first field of text, every field at least once), and returns the state at its end.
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

// One physical line (or a piece of a long one) at a time; kept here so that the run
// allocates nothing.
LIGNE part;

}  // namespace

bool read_csv_record(LIGNE& mes, char d, LineSource next_line) {
  mes.clear();
  bool any = false, joined = false, cut = false;
  At at = At::start;
  while (next_line(part, cut)) {
    any = true;
    if (joined) mes.push_back(' ');
    at = walk(part.view(), d, at, [](int, std::size_t, std::size_t) {});
    mes.append(part, 0, part.size());
    joined = false;
    if (cut) continue;  // the same line goes on
    if (at != At::quoted) break;
    joined = true;  // the line end lies inside quotes: the record goes on
  }
  return any;
}

int split_csv_record(const LIGNE& mes, char d, LIGNE* fields, int stores) {
  int current = 0;
  walk(mes.view(), d, At::start, [&](int k, std::size_t pos, std::size_t len) {
    if (k > stores) return;
    if (k != current) {
      fields[k].clear();
      current = k;
    }
    fields[k].append(mes, pos, len);
  });
  return current;
}
