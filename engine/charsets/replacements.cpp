#include "engine/charsets/replacements.h"

#include <algorithm>

#include "engine/charsets/transcode.h"
#include "engine/core/ligne.h"
#include "engine/job/job.h"

namespace replacements_detail {
bool line_marked = false, record_marked = false, counted = false;
uint64_t printed_once = 0;
}  // namespace replacements_detail

namespace {

using namespace replacements_detail;

// No line or record holds more characters than a line buffer.
uint16_t line_marks[LIGNE::capacity];
std::size_t line_count = 0;
uint16_t record_marks[LIGNE::capacity];
std::size_t record_count = 0;
long by_store[NCHAMP] = {};
int by_store_end = 0;  // the stores from this one on hold none: a record empties only those before
long whole = 0;        // those of a record counted whole
bool by_store_used = false;  // by_store holds some
long printed = 0;

}  // namespace

namespace replacements_detail {

void forget_record() {
  line_count = record_count = 0;
  line_marked = record_marked = false;
  if (by_store_used) {
    std::fill(by_store, by_store + by_store_end, 0);
    by_store_end = 0;
  }
  by_store_used = false;
  whole = 0;
  counted = false;
}

void place_line(std::size_t at, std::size_t limit) {
  for (std::size_t i = 0; i < line_count && record_count < LIGNE::capacity; ++i) {
    const uint16_t mark = line_marks[i];
    const std::size_t where = at + (mark & ~kNoByte);
    // A character that came out as no byte may stand at the end of what the record kept.
    if (where < limit || (mark & kNoByte && where == limit))
      record_marks[record_count++] = static_cast<uint16_t>(where | (mark & kNoByte));
  }
  line_count = 0;
  line_marked = false;
  record_marked = record_count > 0;
}

}  // namespace replacements_detail

void set_fields_printed_once(uint64_t fields) {
  replacements_detail::printed_once = fields;
}

void note_line_replacements(const uint16_t* at, std::size_t count) {
  line_count = std::min(count, LIGNE::capacity);
  std::copy_n(at, line_count, line_marks);
  line_marked = line_count > 0;
}

void count_store_replacements(int k, std::size_t from, std::size_t to) {
  // One that came out as no byte stands where the text after it does: at a field's end
  // it is that field's.
  const long n = std::count_if(record_marks, record_marks + record_count, [from, to](uint16_t m) {
    const std::size_t at = m & ~kNoByte;
    return at >= from && (at < to || (m & kNoByte && at == to));
  });
  note_store_replacements(k, n);
}

void note_store_replacements(int k, long n) {
  if (k < 0 || k >= NCHAMP || n <= 0) return;
  by_store[k] += n;
  by_store_end = std::max(by_store_end, k + 1);
  by_store_used = counted = true;
}

void note_whole_record_replacements(long n) {
  whole += n;
  counted = counted || n > 0;
}

long replaced_on_label(const std::vector<int16_t>& named) {
  long n = whole;
  if (!by_store_used) return n;
  for (const int16_t j : named)
    if (j >= 0 && j < NCHAMP) n += by_store[j];
  return n;
}

void start_replacement_count() {
  forget_record();
  replacements_detail::printed_once = 0;
  printed = 0;
}

void add_printed_replacements(long n) {
  printed += n;
}

long printed_replacements() {
  return printed;
}
