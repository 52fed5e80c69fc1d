// The printing run's labels built line by line, each field appended to its row line as
// the old programs appended it: the way of every run, and the reference that the labels
// laid out by columns (labels_by_columns.cpp) must match byte for byte. Runs whose lines
// hold characters of several bytes, attribute strings that move the columns, or sheets
// too big for a row kept whole, take this way.
#include "engine/charsets/encoding.h"
#include "engine/job/field_rule.h"
#include "engine/job/options.h"
#include "engine/records/record_reader.h"
#include "engine/run/label_ways.h"

namespace label_ways {

namespace {

void append_attribute(LIGNE& line, int i, const std::optional<std::string>& s) {
  if (!s) return;
  lgattrc = static_cast<int>(line.append(*s));
  lgattr[i] += lgattrc;
}

// One field of a presentation line: margin, activation, the text cut at the label's
// right edge, deactivation, then the blank that separates it from the next field. A
// field number outside the stores names an empty field with no attribute. A job with an
// encoding (recoded) builds its labels from plan.texts and, for a printer that takes
// characters of several bytes, counts their columns; a job of bytes runs as it always did.
// The stores 1..plain of a record that holds no control byte need only a trim. edge is
// the label's right edge before any attribute byte: the line's bytes of attributes move it.
template <bool recoded>
void place_field(const LabelPlan& plan, const Sheet& s, long edge, int i, const LineFields& f,
                 std::size_t t, long plain) {
  LIGNE& line = impr[i];
  const long j = f.field[t];
  bool known = j >= 0 && j <= plan.stores;
  bool framed = f.framed[t];
  LIGNE& text = (recoded ? plan.texts : champ)[known ? j : 0];
  if (known) shape_store(text, j >= 1 && j <= plain, plan.windowed);
  if (line.empty()) append_blanks(line, s.M);
  if (framed) append_attribute(line, i, avtchamp[j]);
  long room = edge + lgattr[i] - static_cast<long>(line.size());
  // The bytes of a character after its first take no column, as attribute strings take
  // none: they are counted with them.
  if (known && room > 0 && recoded && plan.multibyte)
    lgattr[i] += static_cast<int>(append_columns(line, text, static_cast<std::size_t>(room)));
  else if (known && room > 0)
    line.append(text, 0, static_cast<std::size_t>(room));
  if (framed) append_attribute(line, i, aprchamp[j]);
  if (static_cast<long>(line.size()) < edge + lgattr[i]) line.push_back(' ');
}

// Pads row line i to the end of the gap after the label whose right edge is edge.
void pad_label_line(const Sheet& s, long edge, int i) {
  append_blanks(impr[i], edge + lgattr[i] + s.H - static_cast<long>(impr[i].size()));
}

// Writes the row buffers impr[1..L] and the V empty lines after them, then empties them.
void print_row(const Sheet& s) {
  // Fields are cleaned of control characters, so only attribute strings can bring a
  // line feed into a line: a line without attribute bytes is written without a search.
  for (int i = 1; i <= s.L; ++i) {
    run_sink->line(impr[i].view(), lgattr[i] == 0);
    impr[i].clear();
  }
  // Only the row's own lines can have counted attribute bytes; the others were emptied
  // when the labels began and stay empty, so they need no clearing at every row.
  for (long i = 0; i <= s.L; ++i) lgattr[i] = 0;
  for (long v = 0; v < s.V && output_ok(); ++v) run_sink->line("", true);
}

// A line whose fields are all empty, when the run leaves such lines out.
bool left_out(const LabelPlan& plan, const LineFields& f) {
  return left_out(f, [&plan](long j) {
    return j < 0 || j > plan.stores ? std::string_view() : plan.texts[j].view();
  });
}

// Builds the label at row position k (from 1) into the row buffers impr[1..L]; compact,
// its lines left out: those below move up, the freed ones at the bottom are blank, so
// the label keeps its height. The stores 1..plain hold no control byte.
template <bool recoded>
void build_label(const LabelPlan& plan, const Sheet& s, long k, long plain, bool compact) {
  const long edge = s.right_edge(k, 0);
  int o = 1;
  for (int i = 1; i <= s.L; ++i) {
    const LineFields& f = plan.fields_of[i];
    if (compact && left_out(plan, f)) continue;
    for (std::size_t t = 0; t < f.count; ++t) place_field<recoded>(plan, s, edge, o, f, t, plain);
    pad_label_line(s, edge, o++);
  }
  for (; o <= s.L; ++o) pad_label_line(s, edge, o);
}

// A position left blank: its lines of blanks and its gap, so the labels after it stay
// in their columns.
void build_blank(const Sheet& s, long k) {
  const long edge = s.right_edge(k, 0);
  for (int i = 1; i <= s.L; ++i) pad_label_line(s, edge, i);
}

}  // namespace

void labels_by_lines(const LabelPlan& plan, const Sheet& s, bool inp_file, Counters& n) {
  const long copies = job_options.copies;
  const bool compact = job_options.compacter;
  Copies fields(plan, s.L);
  // A job without any label leaves the sheet untouched.
  for (long d = 1; d < job_options.debut && res && output_ok(); ++d) {
    ++n.k;
    build_blank(s, n.k);
    end_of_label(s, n, [&s](long) { print_row(s); });
  }
  while (res && output_ok()) {
    if (inp_file && !FIXED) split_record();
    const long plain = inp_file ? static_cast<long>(job_records.plain_fields()) : 0;
    --n.remaining;
    if (copies > 1) fields.keep(plan, plain);
    for (long c = 1; c <= copies && output_ok(); ++c) {
      if (c > 1) fields.restore(plan, plain);
      ++n.imprimees;
      ++n.k;
      if (plan.recoded)
        build_label<true>(plan, s, n.k, plain, compact);
      else
        build_label<false>(plan, s, n.k, plain, compact);
      // The next record is read after the last copy, so that the row and page ends know
      // whether that copy was the last label.
      if (c == copies) next_record(inp_file, n);
      end_of_label(s, n, [&s](long) { print_row(s); });
    }
  }
}

}  // namespace label_ways
