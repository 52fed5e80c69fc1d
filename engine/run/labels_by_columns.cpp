// The printing run when its rows can be laid out by columns (LabelRows): each label
// written into its own columns of a row kept whole, its fields straight from where the
// record came (the record's text, the read buffer) when it allows it, else from the
// stores.
//
// One composer builds every label: for each line of the label, the texts of its fields,
// cut and padded by LabelRows::fill_line, framed by attribute strings when the run has
// any, the lines that are left out skipped when the run compacts. What varies is only
// where a field's text comes from (a source: raw(j) as it stands, text(j) as cleaning
// leaves it), and that is chosen before the loop by the way the run's records come.
#include <string_view>
#include <vector>

#include "engine/job/field_rule.h"
#include "engine/job/options.h"
#include "engine/records/csv.h"
#include "engine/records/fast_records.h"
#include "engine/records/record_reader.h"
#include "engine/run/label_rows.h"
#include "engine/run/label_ways.h"

namespace label_ways {

namespace {

// ---- Where a label's fields come from

// Field k (from 1) of a record taken the fast way, as it stands; the stores after a
// record's fields are empty. quoted: a spreadsheet record, which says where each field
// starts.
template <bool quoted>
[[gnu::always_inline]] inline std::string_view record_field(const RecordCuts& r, std::size_t k) {
  if (k > r.count) return {};
  const std::size_t start = quoted ? r.starts[k - 1] : k == 1 ? 0 : r.ends[k - 2] + 1u;
  return {r.text + start, r.ends[k - 1] - start};
}

// Store j as the field rule leaves it, cleaned in place (stores 1..plain need only a
// trim).
template <bool windowed>
[[gnu::always_inline]] inline std::string_view store_text(LIGNE* stores, long plain, long j) {
  return FieldRule<windowed>::store(stores[j], j >= 1 && j <= plain);
}

// A record taken the fast way, its fields in its text (only trimmed, as their stores
// would be): fields 1 to the stores.
template <bool windowed, bool quoted>
struct FromRecord {
  RecordCuts record;
  [[gnu::always_inline]] std::string_view raw(long j) const {
    return record_field<quoted>(record, static_cast<std::size_t>(j));
  }
  [[gnu::always_inline]] std::string_view text(long j) const {
    return FieldRule<windowed>::plain(raw(j));
  }
};

// The stores: fields 1 to the stores.
template <bool windowed>
struct FromStores {
  LIGNE* stores;
  long plain;
  [[gnu::always_inline]] std::string_view raw(long j) const { return stores[j].view(); }
  [[gnu::always_inline]] std::string_view text(long j) const {
    return store_text<windowed>(stores, plain, j);
  }
};

// A fixed-length record: the fields it took where they lie in the read buffer come from
// there, their stores cut as cleaning cuts them only when they take them
// (RecordReader::owe_fixed_fields), the others from their stores.
template <bool windowed>
struct FromFixed {
  FixedFields fixed;
  LIGNE* stores;
  long plain;
  [[gnu::always_inline]] std::string_view raw(long j) const {
    return static_cast<std::size_t>(j) > fixed.count ? stores[j].view()
                                                     : fixed.field(static_cast<std::size_t>(j));
  }
  [[gnu::always_inline]] std::string_view text(long j) const {
    if (static_cast<std::size_t>(j) > fixed.count) return store_text<windowed>(stores, plain, j);
    return FieldRule<windowed>::plain_ahead(fixed.field(static_cast<std::size_t>(j)));
  }
};

// Any field number a presentation may name: outside the stores an empty field, store 0
// (no field of a record) from its store, the others from the source.
template <class Source>
struct AnyField {
  Source source;
  LIGNE* stores;
  long count;  // the field numbers that have a store: 0 to count
  bool windowed;
  [[gnu::always_inline]] std::string_view raw(long j) const {
    if (j < 0 || j > count) return {};
    return j == 0 ? stores[0].view() : source.raw(j);
  }
  [[gnu::always_inline]] std::string_view text(long j) const {
    if (j < 0 || j > count) return {};
    return j > 0 ? source.text(j) : shape_store(stores[0], false, windowed);
  }
};

// ---- The lines of a label and their attribute strings

// The attribute strings of a run laid out by columns, each as a line built one by one
// takes it (up to its first zero byte), and the bytes they add to each label line. Each
// is held with LIGNE::kReadAhead blanks after it, so that a label line copies it as it
// copies a field's text (LabelRows::fill_line).
struct Framing {
  Framing() = default;
  Framing(const Framing&) = delete;  // the views are into its own strings
  std::string_view on[NATTR], off[NATTR];
  long extra[NPLACE] = {};
  std::vector<std::string> held = std::vector<std::string>(2 * NATTR);

  std::string_view hold(int which, int16_t j, const std::optional<std::string>& s) {
    std::string& h = held[static_cast<std::size_t>(which * NATTR + j)];
    h = s ? s->substr(0, s->find('\0')) : std::string();
    const std::size_t n = h.size();
    h.append(LIGNE::kReadAhead, ' ');
    return {h.data(), n};
  }
};

// False when a string holds a line feed: a line holding one goes out with it turned into
// a line end, which a row written whole would not do.
bool frame_lines(const LabelPlan& plan, long L, Framing& framing) {
  for (long i = 1; i <= L; ++i) {
    const LineFields& f = plan.fields_of[i];
    for (std::size_t t = 0; t < f.count; ++t) {
      if (!f.framed[t]) continue;
      const int16_t j = f.field[t];
      framing.on[j] = framing.hold(0, j, avtchamp[j]);
      framing.off[j] = framing.hold(1, j, aprchamp[j]);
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

// A line of the label: where it lies in the row, and the fields it names.
struct LabelLine {
  LabelRows::LinePlace place;
  const LineFields* f;
};

// The lines the composer goes through: when no line is left out, only those that name
// fields (the others stay as blank as they always were).
std::vector<LabelLine> label_lines(const LabelPlan& plan, long L, bool compact, LabelRows& rows) {
  std::vector<LabelLine> lines;
  for (long i = 1; i <= L; ++i)
    if (compact || plan.fields_of[i].count > 0)
      lines.push_back({rows.place(i), &plan.fields_of[i]});
  return lines;
}

// True when every field the lines name has a store and is one of a record's (not
// store 0): their labels need no AnyField.
bool names_record_fields(const std::vector<LabelLine>& lines, long stores) {
  for (const LabelLine& l : lines)
    for (std::size_t t = 0; t < l.f->count; ++t)
      if (l.f->field[t] < 1 || l.f->field[t] > stores) return false;
  return true;
}

bool any_framed(const LineFields& f) {
  return std::any_of(f.framed, f.framed + f.count, [](bool b) { return b; });
}

// The fields the lines name, bit j for field j.
uint64_t fields_named(const std::vector<LabelLine>& lines) {
  uint64_t named = 0;
  for (const LabelLine& l : lines)
    for (std::size_t t = 0; t < l.f->count; ++t)
      if (l.f->field[t] >= 0 && l.f->field[t] < 64) named |= uint64_t{1} << l.f->field[t];
  return named;
}

// ---- The composer

// The label at row position k from source: each line's fields, cleaned even when the
// line is already full (as lines built one by one clean them); with framing, each
// framed field between its attribute strings; compacted, the lines whose fields are all
// empty left out, those after them moved up into places (where each line of the label
// lies) and the ones left at the bottom blanked.
template <bool framed, bool compacted, class Source>
[[gnu::always_inline]] inline void compose(const std::vector<LabelLine>& lines,
                                           const std::vector<LabelRows::LinePlace>& places,
                                           const Framing& framing, const Source& source,
                                           LabelRows& rows, long k) {
  std::size_t o = 0;
  for (const LabelLine& l : lines) {
    const LineFields& f = *l.f;
    if (compacted && left_out(f, [&source](long j) { return source.raw(j); })) continue;
    const LabelRows::LinePlace& place = compacted ? places[o++] : l.place;
    // The source is copied into the text's function, a few words, so that its parts stay
    // in registers while the line's bytes are written.
    if (!framed || !any_framed(f)) {
      rows.fill_line(place, k, f.count,
                     [source, field = f.field](std::size_t t) { return source.text(field[t]); });
      continue;
    }
    rows.fill_line(place, k, f.count, [&](std::size_t t) {
      const int16_t j = f.field[t];
      const std::string_view text = source.text(j);
      if (!f.framed[t]) return LabelRows::Framed{{}, text, {}};
      return LabelRows::Framed{framing.on[j], text, framing.off[j]};
    });
  }
  for (; compacted && o < places.size(); ++o)
    rows.fill_line(places[o], k, 0, [](std::size_t) { return std::string_view(); });
}

// The same out of line, for the labels the run's loop does not build in line: inlined,
// they make the compiler build that loop worse.
template <bool framed, bool compacted, class Source>
[[gnu::noinline]] void compose_apart(const std::vector<LabelLine>& lines,
                                     const std::vector<LabelRows::LinePlace>& places,
                                     const Framing& framing, const Source& source, LabelRows& rows,
                                     long k) {
  compose<framed, compacted>(lines, places, framing, source, rows, k);
}

// What every way of composing a run's labels shares: the lines, where they lie, the
// attribute strings, and the record in hand (its text when it came the fast way, else
// the stores, 1..plain of which need only a trim).
struct Labels {
  const LabelPlan& plan;
  const Framing& framing;
  std::vector<LabelLine> lines;
  std::vector<LabelRows::LinePlace> places;  // of every line, when lines are left out
  bool framed, compact;
  bool record_fields;  // the lines name fields of the record only (names_record_fields)
  const RecordCuts* record = nullptr;
  long plain = 0;

  // The label at row position k, from whatever source the record allows.
  template <bool windowed>
  [[gnu::noinline]] void compose_any(LabelRows& rows, long k) const {
    if (!record_fields) {
      const FromStores<windowed> stores{plan.texts, plain};
      if (record && record->starts)
        return shaped(
            AnyField<FromRecord<windowed, true>>{{*record}, plan.texts, plan.stores, windowed},
            rows, k);
      if (record)
        return shaped(
            AnyField<FromRecord<windowed, false>>{{*record}, plan.texts, plan.stores, windowed},
            rows, k);
      return shaped(AnyField<FromStores<windowed>>{stores, plan.texts, plan.stores, windowed}, rows,
                    k);
    }
    if (record && record->starts) return shaped(FromRecord<windowed, true>{*record}, rows, k);
    if (record) return shaped(FromRecord<windowed, false>{*record}, rows, k);
    shaped(FromStores<windowed>{plan.texts, plain}, rows, k);
  }
  template <class Source>
  void shaped(const Source& source, LabelRows& rows, long k) const {
    if (framed && compact)
      compose_apart<true, true>(lines, places, framing, source, rows, k);
    else if (framed)
      compose_apart<true, false>(lines, places, framing, source, rows, k);
    else if (compact)
      compose_apart<false, true>(lines, places, framing, source, rows, k);
    else
      compose_apart<false, false>(lines, places, framing, source, rows, k);
  }
};

// ---- The ways of composing, one chosen for a run before its loop

// Delimited records, every line straight (no attribute string, no line left out, only
// fields of the record): a record taken the fast way is built in the loop from its text,
// any other from the stores.
template <bool windowed>
struct DelimitedWay {
  Labels& labels;
  void take_record() {
    labels.record = job_records.place_from_text();
    if (!labels.record) {
      split_record();
      labels.plain = static_cast<long>(job_records.plain_fields());
    }
  }
  [[gnu::always_inline]] void compose(LabelRows& rows, long k) const {
    if (labels.record)
      label_ways::compose<false, false>(labels.lines, labels.places, labels.framing,
                                        FromRecord<windowed, false>{*labels.record}, rows, k);
    else
      compose_apart<false, false>(labels.lines, labels.places, labels.framing,
                                  FromStores<windowed>{labels.plan.texts, labels.plain}, rows, k);
  }
};

// Fixed-length records, every line straight: their fields from the read buffer.
template <bool windowed>
struct FixedWay {
  Labels& labels;
  void take_record() { labels.plain = static_cast<long>(job_records.plain_fields()); }
  [[gnu::always_inline]] void compose(LabelRows& rows, long k) const {
    job_records.fixed_record_placed();
    label_ways::compose<false, false>(
        labels.lines, labels.places, labels.framing,
        FromFixed<windowed>{job_records.fixed_in_buffer(), labels.plan.texts, labels.plain}, rows,
        k);
  }
};

// Any other run: spreadsheet records, screen labels, attribute strings, lines left out,
// fields outside the record's.
template <bool windowed>
struct AnyWay {
  Labels& labels;
  bool records;  // delimited records, which may come the fast way
  void take_record() {
    labels.record = records ? job_records.place_from_text() : nullptr;
    if (records && !labels.record) split_record();
    labels.plain = labels.record ? 0 : static_cast<long>(job_records.plain_fields());
  }
  void compose(LabelRows& rows, long k) const { labels.compose_any<windowed>(rows, k); }
};

// The last label's record came straight from its text: it is split now (unless reading
// on found no record and split it then), and the fields that label placed are trimmed in
// their stores, so that the stores end the run as they end it when every record is split.
void settle_last_record(const LabelPlan& plan, long L, bool compact) {
  if (job_records.place_from_text()) split_record();
  const long plain = static_cast<long>(job_records.plain_fields());
  const auto raw = [&plan](long j) {
    return j < 0 || j > plan.stores ? std::string_view() : plan.texts[j].view();
  };
  for (long i = 1; i <= L; ++i) {
    const LineFields& f = plan.fields_of[i];
    if (compact && left_out(f, raw)) continue;
    // Field 0 is no field of the record: it was cleaned at each placement already.
    for (std::size_t t = 0; t < f.count; ++t) {
      const int16_t j = f.field[t];
      if (j >= 1 && j <= plan.stores) shape_store(plan.texts[j], j <= plain, plan.windowed);
    }
  }
}

// The run's loop, the same whatever way composes its labels.
template <class Way>
void lay_out(Way way, Labels& labels, LabelRows& rows, const Sheet& s, bool inp_file, Counters& n) {
  const long copies = job_options.copies;
  // Screen labels are all alike once their texts are clean, and a text cleaned twice is
  // clean: after a full row of labels built from such texts, every row is that row again
  // and only the count goes on.
  const bool alike = !inp_file && copies == 1;
  bool rows_alike = false;
  long row_first = 0;  // the count of the row's first label
  RunSink& sink = *run_sink;
  const auto print = [&](long count) {
    sink.row(rows, count);
    if (alike && count == s.N && row_first > 2) rows_alike = true;
  };
  for (long d = 1; d < job_options.debut && res && output_ok(); ++d) {
    ++n.k;
    rows.blank_label(n.k);
    end_of_label(s, n, print);
  }
  bool from_record = false;
  while (res && output_ok()) {
    if (inp_file) way.take_record();
    from_record = labels.record != nullptr;
    --n.remaining;
    // A label's copies are built from the fields as read, and cleaning the same texts
    // again gives the same label and leaves the stores as the first copy left them: each
    // further copy is the columns of the copy before it again.
    long previous = 0;
    for (long c = 1; c <= copies && output_ok(); ++c) {
      ++n.imprimees;
      ++n.k;
      if (n.k == 1) row_first = n.imprimees;
      if (c > 1)
        rows.copy_label(previous, n.k);
      else if (!rows_alike)
        way.compose(rows, n.k);
      previous = n.k;
      if (c == copies) next_record(inp_file, n);
      end_of_label(s, n, print);
    }
  }
  if (from_record) settle_last_record(labels.plan, s.L, labels.compact);
}

// The same out of line, for the fixed-length records' loop, which then has registers of
// its own (83.5 M instructions instead of 85.8 M at 100,000 labels); the other loops do
// better in line (the delimited records', the most common: 88.7 M instead of 90.0 M).
template <class Way>
[[gnu::noinline]] void lay_out_apart(Way way, Labels& labels, LabelRows& rows, const Sheet& s,
                                     bool inp_file, Counters& n) {
  lay_out(way, labels, rows, s, inp_file, n);
}

template <bool windowed>
void lay_out_by_columns(const LabelPlan& plan, const Framing& framing, const Sheet& s,
                        bool inp_file, Counters& n) {
  LabelRows rows(s, framing.extra, poutput->line_end());
  const bool compact = job_options.compacter;
  Labels labels{plan, framing, label_lines(plan, s.L, compact, rows), {}, false, compact, false};
  for (const LabelLine& l : labels.lines) labels.framed = labels.framed || any_framed(*l.f);
  for (long o = 1; compact && o <= s.L; ++o) labels.places.push_back(rows.place(o));
  labels.record_fields = names_record_fields(labels.lines, plan.stores);
  const bool straight = !labels.lines.empty() && !labels.framed && !compact && labels.record_fields;
  // Spreadsheet records taken the fast way say where their fields start: they go the
  // way of any other.
  const bool delimited = inp_file && !FIXED && csv_delimiter() == 0;
  const bool fixed = inp_file && FIXED;
  job_records.owe_fixed_fields(straight && fixed, fields_named(labels.lines), windowed);
  if (straight && delimited)
    lay_out(DelimitedWay<windowed>{labels}, labels, rows, s, inp_file, n);
  else if (straight && fixed)
    lay_out_apart(FixedWay<windowed>{labels}, labels, rows, s, inp_file, n);
  else
    lay_out(AnyWay<windowed>{labels, inp_file && !FIXED}, labels, rows, s, inp_file, n);
  job_records.owe_fixed_fields(false);
}

}  // namespace

bool labels_by_columns(const LabelPlan& plan, const Sheet& s, bool inp_file, Counters& n) {
  Framing framing;
  if (!by_columns(plan, s, framing)) return false;
  if (plan.windowed)
    lay_out_by_columns<true>(plan, framing, s, inp_file, n);
  else
    lay_out_by_columns<false>(plan, framing, s, inp_file, n);
  return true;
}

}  // namespace label_ways
