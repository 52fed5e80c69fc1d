#include "engine/charsets/replacements.h"

#include <algorithm>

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
long whole = 0;              // those of the records counted whole since the labels began
bool by_store_used = false;  // by_store holds some
long printed = 0;

}  // namespace

namespace replacements_detail {

void forget_record() {
  line_count = record_count = 0;
  line_marked = record_marked = false;
  if (by_store_used) std::fill(std::begin(by_store), std::end(by_store), 0);
  by_store_used = false;
  counted = false;
}

void place_line(std::size_t at, std::size_t limit) {
  for (std::size_t i = 0; i < line_count && record_count < LIGNE::capacity; ++i)
    if (at + line_marks[i] < limit)
      record_marks[record_count++] = static_cast<uint16_t>(at + line_marks[i]);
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
  const long n = std::count_if(record_marks, record_marks + record_count,
                               [from, to](uint16_t at) { return at >= from && at < to; });
  note_store_replacements(k, n);
}

void note_store_replacements(int k, long n) {
  if (k < 0 || k >= NCHAMP || n <= 0) return;
  by_store[k] += n;
  by_store_used = counted = true;
}

void note_whole_record_replacements(long n) {
  whole += n;
}

long whole_record_replacements() {
  return whole;
}

void drop_whole_record_replacements() {
  whole = 0;
}

long replaced_on_label(const std::vector<int16_t>& named) {
  long n = 0;
  if (!by_store_used) return n;
  for (const int16_t j : named)
    if (j >= 0 && j < NCHAMP) n += by_store[j];
  return n;
}

void start_replacement_count() {
  forget_record();
  whole = 0;
  replacements_detail::printed_once = 0;
  printed = 0;
}

void add_printed_replacements(long n) {
  printed += n;
}

long printed_replacements() {
  return printed;
}
