#pragma once
// What the printing run's two ways of building labels share: the plan every label of a
// run reads, the run's counters, and the ends of rows and pages. Internal to the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ligne.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/sheet.h"
#include "engine/run/output.h"
#include "engine/run/sink.h"
#include "text/clean_text.h"

namespace label_ways {

// Control strings go out up to their first zero byte, as the old programs' C strings did.
void put_control(const std::optional<std::string>& s);

inline bool output_ok() {
  return poutput->error() == 0;
}

// The presentation cut into field numbers. A line of n characters holds at most
// n / 2 + 1 numbers.
constexpr std::size_t kMostFields = LIGNE::capacity / 2 + 1;
struct LineFields {
  std::size_t count = 0;
  int16_t field[kMostFields];
  bool framed[kMostFields];  // the field has a store and its attribute is set
};

// What every label of a run reads and nothing in the run changes, taken once when the
// labels begin: the edition's rules for the fields and the presentation's field numbers.
struct LabelPlan {
  bool windowed;   // tavu: any non-zero flag sets an attribute and cleans the tavu way
  long stores;     // field numbers 0..stores have a store
  bool recoded;    // labels are built from texts, or counted in characters
  bool multibyte;  // its printer takes characters of several bytes: columns are counted
  LIGNE* texts;    // the stores its labels are built from
  LineFields fields_of[NPLACE];
  bool attribute_set(int j) const { return attribute_on(j, windowed); }
};

// Counters of one run; imprimees is wider than the 16-bit counters of old, so that a big
// run reports its true count.
struct Counters {
  long imprimees = 0;
  long remaining = 0;        // screen labels still to print
  long k = 0;                // row position
  long rangs = 0;            // rows printed on the current page
  bool read_failed = false;  // the data could not be read to its end: nothing more goes out
  // The fields a label names, each as often as it names it, whose characters replaced
  // in reading count as the label prints them (engine/replacements.h).
  std::vector<int16_t> named;
  long replaced = 0;
};

// Reads the next record, or counts down the screen labels; res falls at the end, and at a
// read that failed (read_failed).
void next_record(bool inp_file, Counters& n);

// The page ends: the sink is told, then the page strings close it and open the next.
// Out of line: once a page, and kept out of the loop's registers.
[[gnu::noinline]] void end_page();

// After each label (or blank position): the row and the page end when full, and at the
// end of the data. Inlined into every way of building labels.
// print_row(labels) writes the row of that many labels.
template <class PrintRow>
[[gnu::always_inline]] inline void end_of_label(const Sheet& s, Counters& n, PrintRow print_row) {
  // A run whose data failed stops writing where it failed: a page closed after it would
  // pass what went out for the whole job.
  if (!res && n.read_failed) return;
  bool row_end = n.k == s.N || !res;
  if (row_end) {
    print_row(n.k);
    ++n.rangs;
    n.k = 0;
  }
  // A page ends only with a row, so that with no rows per page (R of 0, which rangs
  // also is before the first row ends) only the end of the data ends it.
  if ((row_end && n.rangs == s.R) || !res) {
    n.rangs = 0;
    end_page();
  }
}

// The fields that the presentation names, each once. Building a label cleans its fields
// in place, so each copy is built from the fields as they were read.
struct Copies {
  int16_t named[NCHAMP];
  int count = 0;
  LIGNE as_read[NCHAMP];

  Copies(const LabelPlan& plan, long L) {
    bool seen[NCHAMP] = {};
    for (long i = 1; i <= L; ++i)
      for (std::size_t t = 0; t < plan.fields_of[i].count; ++t) {
        const int16_t j = plan.fields_of[i].field[t];
        if (j < 0 || j > plan.stores || seen[j]) continue;
        seen[j] = true;
        named[count++] = j;
        lowest = std::min(lowest, j);
        highest = std::max(highest, j);
      }
  }
  // The stores 1..same are left as they are: only trimmed (which trimming again leaves
  // as it is), or not read at all. Most records leave every field named so.
  void keep(const LabelPlan& plan, long same) {
    if (all_unchanged(same)) return;
    for (int t = 0; t < count; ++t)
      if (!unchanged(named[t], same)) as_read[t].assign(plan.texts[named[t]], 0, LIGNE::capacity);
  }
  void restore(const LabelPlan& plan, long same) const {
    if (all_unchanged(same)) return;
    for (int t = 0; t < count; ++t)
      if (!unchanged(named[t], same)) plan.texts[named[t]].assign(as_read[t], 0, LIGNE::capacity);
  }
  static bool unchanged(int16_t j, long same) { return j >= 1 && j <= same; }

 private:
  // The least and the greatest field named (none named: nothing to keep either way).
  int16_t lowest = NCHAMP, highest = 0;
  bool all_unchanged(long same) const { return lowest >= 1 && highest <= same; }
};

// A line left out: it names fields, and all of them are empty once cleaned (or blank);
// attribute strings do not count. A line that names no field is the label's own spacing.
// raw(j) is field j's text as it stands (empty for a number outside the stores).
template <class Raw>
bool left_out(const LineFields& f, Raw raw) {
  for (std::size_t t = 0; t < f.count; ++t) {
    const std::string_view text = raw(f.field[t]);
    // Most fields start with a character that shows: no need to look further.
    if (!text.empty() && static_cast<unsigned char>(text[0]) > ' ' && text[0] != 127) return false;
    if (!blank_when_cleaned(text.data(), text.size())) return false;
  }
  return f.count > 0;
}

/// The labels of the run laid out by columns (LabelRows), when its rows can be: false,
/// with nothing done, when they cannot.
bool labels_by_columns(const LabelPlan& plan, const Sheet& s, bool inp_file, Counters& n);
/// The labels of the run built line by line: any run, and the reference of the other way.
void labels_by_lines(const LabelPlan& plan, const Sheet& s, bool inp_file, Counters& n);

}  // namespace label_ways
