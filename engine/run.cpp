#include "engine/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/cadrage.h"
#include "engine/clean.h"
#include "engine/encoding.h"
#include "engine/formats.h"
#include "engine/input.h"
#include "engine/job.h"
#include "engine/label_rows.h"
#include "engine/number.h"
#include "engine/options.h"
#include "engine/output.h"
#include "engine/presentation.h"
#include "engine/spooler.h"
#include "text/clean_text.h"

namespace {

// Control strings go out up to their first zero byte, as the old programs' C strings did.
void put_control(const std::optional<std::string>& s) {
  if (!s) return;
  std::string_view bytes = *s;
  poutput->write(bytes.substr(0, bytes.find('\0')));
}

bool output_ok() {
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
  bool attribute_set(int j) const { return windowed ? attr[j] != 0 : attr[j] == '1'; }
};

void cut_presentation(long L, LabelPlan& plan) {
  for (long i = 1; i <= L; ++i) {
    LineFields& f = plan.fields_of[i];
    f.count = 0;
    for_each_entry(place[i].view(), [&f](std::string_view entry) {
      if (f.count < kMostFields) f.field[f.count++] = entry_field(entry);
    });
    for (std::size_t t = 0; t < f.count; ++t) {
      const int16_t j = f.field[t];
      f.framed[t] = j >= 0 && j <= plan.stores && plan.attribute_set(j);
    }
  }
}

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
  if (known && j >= 1 && j <= plain)
    clean_plain_field(text, plan.windowed);
  else if (known)
    clean_field(text, plan.windowed);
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

// Builds the label at row position k (from 1) into the row buffers impr[1..L].
template <bool recoded>
void compose_label(const LabelPlan& plan, const Sheet& s, long k, long plain) {
  const long edge = s.right_edge(k, 0);
  for (int i = 1; i <= s.L; ++i) {
    const LineFields& f = plan.fields_of[i];
    for (std::size_t t = 0; t < f.count; ++t) place_field<recoded>(plan, s, edge, i, f, t, plain);
    pad_label_line(s, edge, i);
  }
}

// Writes the row buffers impr[1..L] and the V empty lines after them, then empties them.
void print_row(const Sheet& s) {
  // Fields are cleaned of control characters, so only attribute strings can bring a
  // line feed into a line: a line without attribute bytes is written without a search.
  for (int i = 1; i <= s.L; ++i) {
    if (lgattr[i] == 0)
      poutput->write_plain_line(impr[i].view());
    else
      poutput->write_line(impr[i].view());
    impr[i].clear();
  }
  // Only the row's own lines can have counted attribute bytes; the others were emptied
  // when the labels began and stay empty, so they need no clearing at every row.
  for (long i = 0; i <= s.L; ++i) lgattr[i] = 0;
  for (long v = 0; v < s.V && output_ok(); ++v) poutput->write("\n");
}

// Counters of one run; imprimees is wider than the 16-bit counters of old, so that a big
// run reports its true count.
struct Counters {
  long imprimees = 0;
  long remaining = 0;  // screen labels still to print
  long k = 0;          // row position
  long rangs = 0;      // rows printed on the current page
};

void alignment_pages(const Sheet& s) {
  for (long p = 0; p < s.P && output_ok(); ++p) {
    put_control(avtpage[FORMAT]);
    for (long r = 0; r < s.R && output_ok(); ++r) cadrage();
    put_control(aprpage[FORMAT]);
  }
}

void next_record(bool inp_file, Counters& n) {
  if (inp_file)
    read_record(false);
  else if (n.remaining <= 0)
    res = false;
}

// After each label (or blank position): the row and the page end when full, and at the
// end of the data. Inlined into both loops, as it was in the plain one before the other.
// print_row(labels) writes the row of that many labels.
template <class PrintRow>
[[gnu::always_inline]] inline void end_of_label(const Sheet& s, Counters& n, PrintRow print_row) {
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
    put_control(aprpage[FORMAT]);
    put_control(avtpage[FORMAT]);
  }
}

// The layout options: a first position further on the first page, copies, and lines left
// out. Chosen once per run, so that the plain run pays nothing for them.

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
      }
  }
  // The stores 1..same are left as they are: only trimmed (which trimming again leaves
  // as it is), or not read at all.
  void keep(const LabelPlan& plan, long same) {
    for (int t = 0; t < count; ++t)
      if (!unchanged(named[t], same)) as_read[t].assign(plan.texts[named[t]], 0, LIGNE::capacity);
  }
  void restore(const LabelPlan& plan, long same) const {
    for (int t = 0; t < count; ++t)
      if (!unchanged(named[t], same)) plan.texts[named[t]].assign(as_read[t], 0, LIGNE::capacity);
  }
  static bool unchanged(int16_t j, long same) { return j >= 1 && j <= same; }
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

bool left_out(const LabelPlan& plan, const LineFields& f) {
  return left_out(f, [&plan](long j) {
    return j < 0 || j > plan.stores ? std::string_view() : plan.texts[j].view();
  });
}

// The label with its lines left out: those below move up, the freed ones at the bottom
// are blank, so the label keeps its height.
template <bool recoded>
void compose_compacted(const LabelPlan& plan, const Sheet& s, long k, long plain) {
  const long edge = s.right_edge(k, 0);
  int o = 1;
  for (int i = 1; i <= s.L; ++i) {
    const LineFields& f = plan.fields_of[i];
    if (left_out(plan, f)) continue;
    for (std::size_t t = 0; t < f.count; ++t) place_field<recoded>(plan, s, edge, o, f, t, plain);
    pad_label_line(s, edge, o++);
  }
  for (; o <= s.L; ++o) pad_label_line(s, edge, o);
}

// One label the options' way: compacted or not, of bytes or recoded. The stores
// 1..plain hold no control byte (each copy is built from them as they were read).
void compose_with_options(const LabelPlan& plan, const Sheet& s, long k, long plain) {
  if (job_options.compacter && plan.recoded)
    compose_compacted<true>(plan, s, k, plain);
  else if (job_options.compacter)
    compose_compacted<false>(plan, s, k, plain);
  else if (plan.recoded)
    compose_label<true>(plan, s, k, plain);
  else
    compose_label<false>(plan, s, k, plain);
}

// A position left blank: its lines of blanks and its gap, so the labels after it stay
// in their columns.
void compose_blank(const Sheet& s, long k) {
  const long edge = s.right_edge(k, 0);
  for (int i = 1; i <= s.L; ++i) pad_label_line(s, edge, i);
}

void labels_with_options(const LabelPlan& plan, const Sheet& s, bool inp_file, Counters& n) {
  const long copies = job_options.copies;
  Copies fields(plan, s.L);
  // A job without any label leaves the sheet untouched.
  for (long d = 1; d < job_options.debut && res && output_ok(); ++d) {
    ++n.k;
    compose_blank(s, n.k);
    end_of_label(s, n, [&s](long) { print_row(s); });
  }
  while (res && output_ok()) {
    if (inp_file && !FIXED) split_record();
    const long plain = inp_file ? static_cast<long>(plain_fields()) : 0;
    --n.remaining;
    if (copies > 1) fields.keep(plan, plain);
    for (long c = 1; c <= copies && output_ok(); ++c) {
      if (c > 1) fields.restore(plan, plain);
      ++n.imprimees;
      ++n.k;
      compose_with_options(plan, s, n.k, plain);
      // The next record is read after the last copy, so that the row and page ends know
      // whether that copy was the last label.
      if (c == copies) next_record(inp_file, n);
      end_of_label(s, n, [&s](long) { print_row(s); });
    }
  }
}

// ---- Labels laid out by columns

// The texts of one label's fields: straight from the record's text when it came the fast
// way (such a record's fields are only trimmed, as their stores would be), from the
// stores otherwise, cleaned in place at every placement as lines built one by one are.
class FieldTexts {
 public:
  explicit FieldTexts(const LabelPlan& plan) : plan_(plan) {}
  // record: the fields' text, or null for the stores, 1..plain of which need only a trim.
  void take(const RecordCuts* record, long plain) {
    record_ = record;
    plain_ = plain;
  }
  // Field j as it stands, for the lines left out (cleaning changes nothing there).
  std::string_view raw(long j) const {
    if (j < 0 || j > plan_.stores) return {};
    if (record_ && j > 0) return in_record(j);
    return plan_.texts[j].view();
  }
  std::string_view cleaned(long j) {
    if (j < 0 || j > plan_.stores) return {};
    if (record_ && j > 0) {
      const std::string_view text = in_record(j);
      return text.substr(0, plain_field_length(text.data(), text.size(), plan_.windowed));
    }
    LIGNE& text = plan_.texts[j];
    if (j >= 1 && j <= plain_)
      clean_plain_field(text, plan_.windowed);
    else
      clean_field(text, plan_.windowed);
    return text.view();
  }

 private:
  // The stores after a record's fields are empty.
  std::string_view in_record(long j) const {
    const auto k = static_cast<std::size_t>(j);
    if (k > record_->count) return {};
    const std::size_t start = k == 1 ? 0 : record_->ends[k - 2] + 1u;
    return {record_->text + start, record_->ends[k - 1] - start};
  }
  const LabelPlan& plan_;
  const RecordCuts* record_ = nullptr;
  long plain_ = 0;
};

// The attribute strings of a run laid out by columns, each as a line built one by one
// takes it (up to its first zero byte), and the bytes they add to each label line.
struct Framing {
  std::string_view on[NATTR], off[NATTR];
  long extra[NPLACE] = {};
};

std::string_view framing_string(const std::optional<std::string>& s) {
  if (!s) return {};
  const std::string_view bytes = *s;
  return bytes.substr(0, bytes.find('\0'));
}

// False when a string holds a line feed: a line holding one goes out with it turned into
// a line end, which a row written whole would not do.
bool frame_lines(const LabelPlan& plan, long L, Framing& framing) {
  for (long i = 1; i <= L; ++i) {
    const LineFields& f = plan.fields_of[i];
    for (std::size_t t = 0; t < f.count; ++t) {
      if (!f.framed[t]) continue;
      const int16_t j = f.field[t];
      framing.on[j] = framing_string(avtchamp[j]);
      framing.off[j] = framing_string(aprchamp[j]);
      for (std::string_view bytes : {framing.on[j], framing.off[j]})
        if (bytes.find('\n') != std::string_view::npos) return false;
      framing.extra[i] += static_cast<long>(framing.on[j].size() + framing.off[j].size());
    }
  }
  return true;
}

// Whether this run's rows can be laid out by columns: its lines hold bytes only, each
// label line takes the same attribute bytes at every label (lines left out would move
// them from line to line, positions left blank have none), and the sheet fits
// (LabelRows::fits).
bool by_columns(const LabelPlan& plan, const Sheet& s, Framing& framing) {
  if (!fast_records_enabled() || plan.recoded || !frame_lines(plan, s.L, framing)) return false;
  if (job_options.compacter || job_options.debut > 1)
    for (long i = 1; i <= s.L; ++i)
      if (framing.extra[i] != 0) return false;
  return LabelRows::fits(s, framing.extra);
}

// The label at row position k, its lines left out when compact. Every field named is
// cleaned, even on a line already full, as it is when lines are built one by one.
void compose_by_columns(const LabelPlan& plan, const Framing& framing, FieldTexts& texts,
                        LabelRows& rows, long k, long L, bool compact) {
  long o = 1;
  for (long i = 1; i <= L; ++i) {
    const LineFields& f = plan.fields_of[i];
    if (compact && left_out(f, [&texts](long j) { return texts.raw(j); })) continue;
    // A line that names no field stays as blank as it always was, unless lines move up.
    if (f.count == 0 && !compact) {
      ++o;
      continue;
    }
    LabelRows::Line line = rows.line(k, o++);
    for (std::size_t t = 0; t < f.count; ++t) {
      const int16_t j = f.field[t];
      if (f.framed[t])
        line.add(framing.on[j], texts.cleaned(j), framing.off[j]);
      else
        line.add(texts.cleaned(j));
    }
  }
  for (; o <= L; ++o) rows.line(k, o);
}

// The last label's record came straight from its text: it is split now (unless reading
// on found no record and split it then), and the fields that label placed are trimmed in
// their stores, so that the stores end the run as they end it when every record is split.
void settle_last_record(const LabelPlan& plan, long L, bool compact) {
  if (unsplit_record()) split_record();
  FieldTexts texts(plan);
  texts.take(nullptr, static_cast<long>(plain_fields()));
  for (long i = 1; i <= L; ++i) {
    const LineFields& f = plan.fields_of[i];
    if (compact && left_out(f, [&texts](long j) { return texts.raw(j); })) continue;
    // Field 0 is no field of the record: it was cleaned at each placement already.
    for (std::size_t t = 0; t < f.count; ++t)
      if (f.field[t] != 0) texts.cleaned(f.field[t]);
  }
}

void labels_by_columns(const LabelPlan& plan, const Framing& framing, const Sheet& s, bool inp_file,
                       Counters& n) {
  LabelRows rows(s, framing.extra, poutput->line_end());
  const bool records = inp_file && !FIXED;
  const bool compact = job_options.compacter;
  const long copies = job_options.copies;
  // Screen labels are all alike once their texts are clean, and a text cleaned twice is
  // clean: after a full row of labels built from such texts, every row is that row again
  // and only the count goes on.
  const bool alike = !inp_file && copies == 1;
  bool rows_alike = false;
  long row_first = 0;  // the count of the row's first label
  const auto print = [&](long labels) {
    rows.write(*poutput, labels);
    if (alike && labels == s.N && row_first > 2) rows_alike = true;
  };
  Copies fields(plan, s.L);
  FieldTexts texts(plan);
  for (long d = 1; d < job_options.debut && res && output_ok(); ++d) {
    ++n.k;
    rows.blank_label(n.k);
    end_of_label(s, n, print);
  }
  bool from_record = false;
  while (res && output_ok()) {
    const RecordCuts* record = records ? unsplit_record() : nullptr;
    if (records && !record) split_record();
    const long plain = inp_file && !record ? static_cast<long>(plain_fields()) : 0;
    texts.take(record, plain);
    from_record = record != nullptr;
    --n.remaining;
    // A record's own text is only read: of the stores, only field 0's is cleaned then.
    const long same = record ? plan.stores : plain;
    if (copies > 1) fields.keep(plan, same);
    for (long c = 1; c <= copies && output_ok(); ++c) {
      if (c > 1) fields.restore(plan, same);
      ++n.imprimees;
      ++n.k;
      if (n.k == 1) row_first = n.imprimees;
      if (!rows_alike) compose_by_columns(plan, framing, texts, rows, n.k, s.L, compact);
      if (c == copies) next_record(inp_file, n);
      end_of_label(s, n, print);
    }
  }
  if (from_record) settle_last_record(plan, s.L, compact);
}

void labels(const Sheet& s, bool inp_file, Counters& n) {
  for (long i = 0; i <= s.L; ++i) impr[i].clear();
  const bool windowed = edition().windowed;
  LIGNE* texts = !inp_file && codage_active() ? printable_screen_texts(windowed) : champ;
  // Records already in a one-byte printer's encoding are laid out as bytes are: only
  // screen texts kept apart, or a printer whose characters take several bytes, need the
  // encoding's own way.
  const bool multibyte = codage_active() && printer_multibyte();
  LabelPlan plan{windowed, edition().field_stores, texts != champ || multibyte, multibyte, texts,
                 {}};
  cut_presentation(s.L, plan);
  put_control(avtpage[FORMAT]);
  for (auto& a : lgattr) a = 0;
  // With no label across, no label fits a row: nothing to build.
  if (s.N <= 0) res = false;
  if (Framing framing; by_columns(plan, s, framing)) {
    labels_by_columns(plan, framing, s, inp_file, n);
    return;
  }
  if (!plain_layout()) {
    labels_with_options(plan, s, inp_file, n);
    return;
  }
  while (res && output_ok()) {
    ++n.imprimees;
    if (inp_file && !FIXED) split_record();
    const long plain = inp_file ? static_cast<long>(plain_fields()) : 0;
    ++n.k;
    --n.remaining;
    if (plan.recoded)
      compose_label<true>(plan, s, n.k, plain);
    else
      compose_label<false>(plan, s, n.k, plain);
    next_record(inp_file, n);
    end_of_label(s, n, [&s](long) { print_row(s); });
  }
}

// The count of screen labels: asked again while refused when someone can answer; a
// batch count below 1 prints nothing. False when no answer could be had.
bool screen_count(MessagePlace& msg, Counters& n) {
  do {
    std::optional<int16_t> answer = msg.ask_count();
    if (!answer) return false;
    n.remaining = *answer;
  } while (n.remaining < 1 && msg.interactive());
  if (n.remaining < 1) {
    n.remaining = 0;
    res = false;
  }
  if (msg.interactive()) msg.show(edition().windowed ? "Please wait ..." : "Please wait ...\n");
  return true;
}

// Puts the data file back at its first record and reads it.
bool first_record(MessagePlace& msg) {
  if (!pinput || !pinput->rewind()) {
    msg.report("Err. fichier entree");
    return false;
  }
  if (edition().windowed) msg.show("Please wait ...");
  read_record(true);
  // A header record names the fields; it is no label.
  if (job_options.entete && res) read_record(false);
  if (!edition().windowed) msg.show("Please wait ...\n");
  return true;
}

// Closes the output; a write lost on the way (a full disk) is the run's failure.
bool close_output(MessagePlace& msg) {
  int err = poutput->error();
  bool ok = poutput->close();
  if (!ok) err = err ? err : errno;
  poutput.reset();
  if (!ok) msg.output_failed(err);
  return ok;
}

// Opening the output empties it: when it is one of the files the job reads or writes
// (under any name or link), that file would be lost before it is read, or the labels
// lost when it is written after them.
bool output_is_a_job_file() {
  // Standard output and the print spooler are no file of the job under any name.
  if (standard_output_name(outputfile) || printer_name(outputfile)) return false;
  const std::optional<textfile::FileId> out = textfile::file_id(outputfile);
  if (!out) return false;  // a printer, /dev/null, a pipe: writing there loses nothing
  if (inputfile != "ECRAN" && pinput && pinput->id() == out) return true;
  std::vector<std::string> names{format_name, own_format_name};  // the latter may be ""
  for (const std::optional<std::string>* name : {&formatfile, &inifile, &writefile})
    if (*name) names.push_back(**name);
  return std::any_of(names.begin(), names.end(),
                     [&out](const std::string& n) { return textfile::file_id(n) == out; });
}

void show_count(MessagePlace& msg, long imprimees) {
  char text[64];
  std::snprintf(text, sizeof text, edition().count_message, imprimees);
  msg.show(text);
}

}  // namespace

int16_t displacement_of(const std::optional<std::string>& argument) {
  const std::string& arg = argument.value_or("");
  return arg.size() > 2 ? read_int16(std::string_view(arg).substr(2)) : 0;
}

int execution(MessagePlace& msg, const RunSteps& steps) {
  if (FORMAT < 0 || FORMAT >= NSLOTS) return RUN_FAILED;
  const Sheet s = sheet_of(FORMAT);
  if (output_is_a_job_file()) {
    msg.report(edition().output_is_job_file);
    return RUN_FAILED;
  }
  if (edition().windowed) deplacement = displacement_of(steps.argument);
  // Options that this sheet or this data cannot take print nothing: the output is not
  // even opened, so it keeps what it held.
  if (const std::string why = options_refusal(s.N, s.R, s.L); !why.empty()) {
    msg.refuse(why);
    return RUN_FAILED;
  }
  poutput = open_output(outputfile);
  if (!poutput) {
    msg.output_failed(errno);
    return RUN_FAILED;
  }
  res = true;
  start_codage_run();
  const bool inp_file = inputfile != "ECRAN";
  Counters n;
  bool started = inp_file ? first_record(msg) : screen_count(msg, n);
  if (!started) {
    poutput.reset();
    return RUN_FAILED;
  }
  alignment_pages(s);
  labels(s, inp_file, n);
  if (aprpage[FORMAT])
    put_control(aprpage[FORMAT]);
  else
    poutput->write("\f");
  if (!close_output(msg)) return RUN_FAILED;
  // A data file that could not be read to its end gave fewer labels than the job has:
  // that is no finished run, whatever was printed.
  if (inp_file && pinput && pinput->failed()) {
    msg.report("Err. fichier entree");
    return RUN_FAILED;
  }
  show_count(msg, n.imprimees);
  if (steps.last && !steps.last(n.imprimees)) return RUN_FAILED;
  return RUN_DONE;
}
