// The printing run when its rows can be laid out by columns (LabelRows): each label
// written into its own columns of a row kept whole, its fields straight from the
// record's text where the record allows it.
#include <string_view>
#include <vector>

#include "engine/job/clean.h"
#include "engine/job/options.h"
#include "engine/records/csv.h"
#include "engine/records/input.h"
#include "engine/run/label_rows.h"
#include "engine/run/run_parts.h"

namespace run_parts {

namespace {

// Field k (from 1) of a record taken the fast way, as it stands; the stores after a
// record's fields are empty. quoted: a spreadsheet record, which says where each field
// starts.
template <bool quoted>
[[gnu::always_inline]] inline std::string_view record_field(const RecordCuts& r, std::size_t k) {
  if (k > r.count) return {};
  const std::size_t start = quoted ? r.starts[k - 1] : k == 1 ? 0 : r.ends[k - 2] + 1u;
  return {r.text + start, r.ends[k - 1] - start};
}
inline std::string_view record_field(const RecordCuts& r, std::size_t k) {
  return r.starts ? record_field<true>(r, k) : record_field<false>(r, k);
}

// A field that holds no control byte as cleaning leaves it.
[[gnu::always_inline]] inline std::string_view trimmed(std::string_view text, bool windowed) {
  return text.substr(0, plain_field_length(text.data(), text.size(), windowed));
}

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
      return trimmed(in_record(j), plan_.windowed);
    }
    LIGNE& text = plan_.texts[j];
    if (j >= 1 && j <= plain_)
      clean_plain_field(text, plan_.windowed);
    else
      clean_field(text, plan_.windowed);
    return text.view();
  }

 private:
  std::string_view in_record(long j) const {
    return record_field(*record_, static_cast<std::size_t>(j));
  }
  const LabelPlan& plan_;
  const RecordCuts* record_ = nullptr;
  long plain_ = 0;
};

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

// Line i of the label at row position k holding the fields f names, each cleaned even
// when the line is already full, as it is when lines are built one by one.
[[gnu::always_inline]] inline void put_fields(LabelRows& rows, long k, long i, const LineFields& f,
                                              const Framing& framing, FieldTexts& texts) {
  const LabelRows::LinePlace place = rows.place(i);
  if (std::none_of(f.framed, f.framed + f.count, [](bool b) { return b; }))
    return rows.fill_line(place, k, f.count,
                          [&](std::size_t t) { return texts.cleaned(f.field[t]); });
  rows.fill_line(place, k, f.count, [&](std::size_t t) {
    const int16_t j = f.field[t];
    const std::string_view text = texts.cleaned(j);
    if (!f.framed[t]) return LabelRows::Framed{{}, text, {}};
    return LabelRows::Framed{framing.on[j], text, framing.off[j]};
  });
}

// The lines of a label, with the plan's fields of each; when no line is left out, only
// those that name fields (the others stay as blank as they always were).
struct PlannedLine {
  long i;
  const LineFields* f;
};

std::vector<PlannedLine> lines_to_build(const LabelPlan& plan, long L, bool compact) {
  std::vector<PlannedLine> lines;
  for (long i = 1; i <= L; ++i)
    if (compact || plan.fields_of[i].count > 0) lines.push_back({i, &plan.fields_of[i]});
  return lines;
}

// The lines of a label built straight (compose_from_record, compose_from_stores,
// compose_framed): where each lies in the row, and its fields.
struct PlacedLine {
  LabelRows::LinePlace place;
  const LineFields* f;
};

// The lines, when the labels can be built straight: every field they name has a store
// and is one of a record's (not store 0). Empty otherwise. (When lines may be left out,
// each is placed where the lines before it leave it: compose_compacted.)
std::vector<PlacedLine> placed_lines(const std::vector<PlannedLine>& lines, const LabelPlan& plan,
                                     LabelRows& rows) {
  std::vector<PlacedLine> placed;
  for (const PlannedLine& l : lines) {
    for (std::size_t t = 0; t < l.f->count; ++t)
      if (l.f->field[t] < 1 || l.f->field[t] > plan.stores) return {};
    placed.push_back({rows.place(l.i), l.f});
  }
  return placed;
}

bool any_framed(const std::vector<PlacedLine>& lines) {
  for (const PlacedLine& l : lines)
    if (std::any_of(l.f->framed, l.f->framed + l.f->count, [](bool b) { return b; })) return true;
  return false;
}

// Field j of a record taken the fast way, as cleaning leaves it.
template <bool windowed, bool quoted>
[[gnu::always_inline]] inline std::string_view record_text(const RecordCuts& record, int16_t j) {
  return trimmed(record_field<quoted>(record, static_cast<std::size_t>(j)), windowed);
}

// Store j cleaned in place (stores 1..plain need only a trim).
template <bool windowed>
[[gnu::always_inline]] inline std::string_view store_text(LIGNE* stores, long plain, int16_t j) {
  LIGNE& text = stores[j];
  if (j <= plain)
    clean_plain_field(text, windowed);
  else
    clean_field(text, windowed);
  return text.view();
}

// Where the fields of labels built straight come from: a record taken the fast way
// (its fields only trimmed, as their stores would be), or the stores. text(j) is field j
// as cleaning leaves it, raw(j) as it stands, for the lines left out.
template <bool windowed, bool quoted>
struct FromRecord {
  RecordCuts record;
  std::string_view raw(int16_t j) const {
    return record_field<quoted>(record, static_cast<std::size_t>(j));
  }
  std::string_view text(int16_t j) const { return record_text<windowed, quoted>(record, j); }
};
template <bool windowed>
struct FromStores {
  LIGNE* stores;
  long plain;
  std::string_view raw(int16_t j) const { return stores[j].view(); }
  std::string_view text(int16_t j) const { return store_text<windowed>(stores, plain, j); }
};

// The label at row position k built straight, as compose_by_columns builds it in more
// steps: from a delimited record taken the fast way, most labels of most runs.
template <class Source>
[[gnu::always_inline]] inline void compose_straight(const std::vector<PlacedLine>& lines,
                                                    Source source, LabelRows& rows, long k) {
  for (const PlacedLine& l : lines)
    rows.fill_line(l.place, k, l.f->count,
                   [source, field = l.f->field](std::size_t t) { return source.text(field[t]); });
}

// The same from the stores (screen labels, delimited records that came the long way) or
// a spreadsheet record. Out of line, as compose_framed: inlined, they make the compiler
// build the loop of records taken the fast way worse.
template <class Source>
[[gnu::noinline]] void compose_straight_apart(const std::vector<PlacedLine>& lines, Source source,
                                              LabelRows& rows, long k) {
  compose_straight(lines, source, rows, k);
}

// The same for a fixed-length record: the fields it took where they lie in the read
// buffer come from there, their stores cut as cleaning cuts them only when they take
// them (owe_fixed_fields), the others from their stores.
template <bool windowed>
void compose_from_fixed(const std::vector<PlacedLine>& lines, const FixedFields& fixed,
                        LIGNE* stores, long plain, LabelRows& rows, long k) {
  job_records.fixed_record_placed();
  for (const PlacedLine& l : lines)
    rows.fill_line(
        l.place, k, l.f->count, [&fixed, stores, plain, field = l.f->field](std::size_t t) {
          const auto j = static_cast<std::size_t>(field[t]);
          if (j > fixed.count) return store_text<windowed>(stores, plain, field[t]);
          const std::string_view text = fixed.field(j);
          return text.substr(0, plain_field_length_ahead(text.data(), text.size(), windowed));
        });
}

// The fields the lines name, bit j for field j.
uint64_t fields_named(const std::vector<PlacedLine>& lines) {
  uint64_t named = 0;
  for (const PlacedLine& l : lines)
    for (std::size_t t = 0; t < l.f->count; ++t) named |= uint64_t{1} << l.f->field[t];
  return named;
}

// The same for a run whose fields take attribute strings.
template <class Source>
[[gnu::noinline]] void compose_framed(const std::vector<PlacedLine>& lines, Source source,
                                      const Framing& framing, LabelRows& rows, long k) {
  for (const PlacedLine& l : lines)
    rows.fill_line(l.place, k, l.f->count, [&](std::size_t t) {
      const int16_t j = l.f->field[t];
      const std::string_view text = source.text(j);
      if (!l.f->framed[t]) return LabelRows::Framed{{}, text, {}};
      return LabelRows::Framed{framing.on[j], text, framing.off[j]};
    });
}

// The label at row position k when lines may be left out, as compose_by_columns builds
// it in more steps: the lines after a line left out move up (places holds where each
// line of the label lies), and those left at the bottom are blanked.
template <class Source>
[[gnu::noinline]] void compose_compacted(const std::vector<PlacedLine>& lines,
                                         const std::vector<LabelRows::LinePlace>& places,
                                         Source source, LabelRows& rows, long k) {
  std::size_t o = 0;
  for (const PlacedLine& l : lines) {
    if (left_out(*l.f, [&source](long j) { return source.raw(static_cast<int16_t>(j)); })) continue;
    rows.fill_line(places[o++], k, l.f->count,
                   [&source, field = l.f->field](std::size_t t) { return source.text(field[t]); });
  }
  for (; o < places.size(); ++o)
    rows.fill_line(places[o], k, 0, [](std::size_t) { return std::string_view(); });
}

// The label at row position k from a source of its fields, with the attribute strings
// when framing is given, or its lines left out when compact.
template <class Source>
void compose_from(const std::vector<PlacedLine>& lines,
                  const std::vector<LabelRows::LinePlace>& places, bool compact,
                  const Framing* framing, Source source, LabelRows& rows, long k) {
  if (framing)
    compose_framed(lines, source, *framing, rows, k);
  else if (compact)
    compose_compacted(lines, places, source, rows, k);
  else
    compose_straight_apart(lines, source, rows, k);
}

// The label at row position k when every field its lines name has a store
// (placed_lines), from the record taken the fast way or the stores, with the attribute
// strings when framing is given.
template <bool windowed>
void compose_placed(const std::vector<PlacedLine>& lines,
                    const std::vector<LabelRows::LinePlace>& places, bool compact,
                    const Framing* framing, const RecordCuts* record, LIGNE* stores, long plain,
                    LabelRows& rows, long k) {
  if (record && record->starts)
    compose_from(lines, places, compact, framing, FromRecord<windowed, true>{*record}, rows, k);
  else if (record)
    compose_from(lines, places, compact, framing, FromRecord<windowed, false>{*record}, rows, k);
  else
    compose_from(lines, places, compact, framing, FromStores<windowed>{stores, plain}, rows, k);
}

// The label at row position k, its lines left out when compact: the lines after them
// move up, and the lines left at the bottom are blanked. Inlined: left out of line, it
// makes the compiler build the run's loop around it worse.
[[gnu::always_inline]] inline void compose_by_columns(const std::vector<PlannedLine>& lines,
                                                      const Framing& framing, FieldTexts& texts,
                                                      LabelRows& rows, long k, long L,
                                                      bool compact) {
  if (!compact) {
    for (const PlannedLine& l : lines) put_fields(rows, k, l.i, *l.f, framing, texts);
    return;
  }
  long o = 1;
  for (const PlannedLine& l : lines) {
    if (left_out(*l.f, [&texts](long j) { return texts.raw(j); })) continue;
    put_fields(rows, k, o++, *l.f, framing, texts);
  }
  for (; o <= L; ++o) rows.blank_line(k, o);
}

// The same out of line: inlined into the run's way of composing the labels it does not
// build in its loop, it makes each call of that way cost more.
[[gnu::noinline]] void compose_apart(const std::vector<PlannedLine>& lines, const Framing& framing,
                                     FieldTexts& texts, LabelRows& rows, long k, long L,
                                     bool compact) {
  compose_by_columns(lines, framing, texts, rows, k, L, compact);
}

// The last label's record came straight from its text: it is split now (unless reading
// on found no record and split it then), and the fields that label placed are trimmed in
// their stores, so that the stores end the run as they end it when every record is split.
void settle_last_record(const LabelPlan& plan, long L, bool compact) {
  if (job_records.place_from_text()) split_record();
  FieldTexts texts(plan);
  texts.take(nullptr, static_cast<long>(job_records.plain_fields()));
  for (long i = 1; i <= L; ++i) {
    const LineFields& f = plan.fields_of[i];
    if (compact && left_out(f, [&texts](long j) { return texts.raw(j); })) continue;
    // Field 0 is no field of the record: it was cleaned at each placement already.
    for (std::size_t t = 0; t < f.count; ++t)
      if (f.field[t] != 0) texts.cleaned(f.field[t]);
  }
}

void lay_out_by_columns(const LabelPlan& plan, const Framing& framing, const Sheet& s,
                        bool inp_file, Counters& n) {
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
  FieldTexts texts(plan);
  const std::vector<PlannedLine> lines = lines_to_build(plan, s.L, compact);
  const std::vector<PlacedLine> placed = placed_lines(lines, plan, rows);
  const bool framed = any_framed(placed);
  const bool straight = !placed.empty() && !framed && !compact;
  // Spreadsheet records taken the fast way say where their fields start.
  const bool quoted = records && csv_delimiter() != 0;
  const bool delimited_straight = straight && !quoted;
  // Fixed-length records: their labels are built in the loop too.
  const bool fixed_straight = straight && inp_file && FIXED;
  std::vector<LabelRows::LinePlace> places;
  for (long o = 1; compact && o <= s.L; ++o) places.push_back(rows.place(o));
  // The label at row position k from the stores, from a spreadsheet record, or with
  // attribute strings or lines left out, the straightest way the run allows; delimited
  // records taken the fast way are built in the loop. Out of line: inlined, it makes the
  // compiler build that loop worse.
  const auto compose = [&](const RecordCuts* record, long plain, long k) __attribute__((noinline)) {
    const Framing* frame = framed ? &framing : nullptr;
    if (placed.empty() || (compact && framed))
      compose_apart(lines, framing, texts, rows, k, s.L, compact);
    else if (plan.windowed)
      compose_placed<true>(placed, places, compact, frame, record, plan.texts, plain, rows, k);
    else
      compose_placed<false>(placed, places, compact, frame, record, plan.texts, plain, rows, k);
  };

  job_records.owe_fixed_fields(fixed_straight, fields_named(placed), plan.windowed);
  for (long d = 1; d < job_options.debut && res && output_ok(); ++d) {
    ++n.k;
    rows.blank_label(n.k);
    end_of_label(s, n, print);
  }
  bool from_record = false;
  while (res && output_ok()) {
    const RecordCuts* record = records ? job_records.place_from_text() : nullptr;
    if (records && !record) split_record();
    const long plain = inp_file && !record ? static_cast<long>(job_records.plain_fields()) : 0;
    texts.take(record, plain);
    from_record = record != nullptr;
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
      else if (record && delimited_straight && plan.windowed)
        compose_straight(placed, FromRecord<true, false>{*record}, rows, n.k);
      else if (record && delimited_straight)
        compose_straight(placed, FromRecord<false, false>{*record}, rows, n.k);
      else if (fixed_straight && plan.windowed)
        compose_from_fixed<true>(placed, job_records.fixed_in_buffer(), plan.texts, plain, rows,
                                 n.k);
      else if (fixed_straight)
        compose_from_fixed<false>(placed, job_records.fixed_in_buffer(), plan.texts, plain, rows,
                                  n.k);
      else if (!rows_alike)
        compose(record, plain, n.k);
      previous = n.k;
      if (c == copies) next_record(inp_file, n);
      end_of_label(s, n, print);
    }
  }
  job_records.owe_fixed_fields(false);
  if (from_record) settle_last_record(plan, s.L, compact);
}

}  // namespace

bool labels_by_columns(const LabelPlan& plan, const Sheet& s, bool inp_file, Counters& n) {
  Framing framing;
  if (!by_columns(plan, s, framing)) return false;
  lay_out_by_columns(plan, framing, s, inp_file, n);
  return true;
}

}  // namespace run_parts
