#include "engine/run/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/charsets/replacements.h"
#include "engine/core/number.h"
#include "engine/job/clean.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/options.h"
#include "engine/records/input.h"
#include "engine/records/presentation.h"
#include "engine/run/cadrage.h"
#include "engine/run/output.h"
#include "engine/run/run_parts.h"
#include "engine/run/spooler.h"
#include "text/clean_text.h"

namespace run_parts {

// Control strings go out up to their first zero byte, as the old programs' C strings did.
void put_control(const std::optional<std::string>& s) {
  if (!s) return;
  std::string_view bytes = *s;
  poutput->write(bytes.substr(0, bytes.find('\0')));
}

// The replaced characters of the fields that the labels of the record (or screen text)
// just printed show, each copy counted.
void count_replaced(Counters& n) {
  n.replaced += replaced_on_label(n.named) * job_options.copies;
}

void next_record(bool inp_file, Counters& n) {
  if (record_replaced()) [[unlikely]]
    count_replaced(n);
  if (inp_file) {
    read_record(false);
    if (!res) n.read_failed = pinput->failed();
  } else if (n.remaining <= 0) {
    res = false;
  }
}

}  // namespace run_parts

namespace {

using namespace run_parts;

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

void alignment_pages(const Sheet& s) {
  for (long p = 0; p < s.P && output_ok(); ++p) {
    put_control(avtpage[FORMAT]);
    for (long r = 0; r < s.R && output_ok(); ++r) cadrage();
    put_control(aprpage[FORMAT]);
  }
}

// The layout options: a first position further on the first page, copies, and lines left
// out. Chosen once per run, so that the plain run pays nothing for them.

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
    const long plain = inp_file ? static_cast<long>(job_records.plain_fields()) : 0;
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
  for (long i = 1; i <= s.L; ++i)
    for (std::size_t t = 0; t < plan.fields_of[i].count; ++t)
      if (const int16_t j = plan.fields_of[i].field[t]; j >= 0 && j <= plan.stores)
        n.named.push_back(j);
  uint64_t once = 0;
  for (const int16_t j : n.named)
    if (j < 64 && std::count(n.named.begin(), n.named.end(), j) == 1) once |= uint64_t{1} << j;
  set_fields_printed_once(once);
  put_control(avtpage[FORMAT]);
  for (auto& a : lgattr) a = 0;
  // With no label across, no label fits a row: nothing to build.
  if (s.N <= 0) res = false;
  if (labels_by_columns(plan, s, inp_file, n)) return;
  if (!plain_layout()) {
    labels_with_options(plan, s, inp_file, n);
    return;
  }
  while (res && output_ok()) {
    ++n.imprimees;
    if (inp_file && !FIXED) split_record();
    const long plain = inp_file ? static_cast<long>(job_records.plain_fields()) : 0;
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
  if (job_options.entete && res) {
    drop_whole_record_replacements();
    read_record(false);
  }
  if (pinput->failed()) {
    msg.report("Err. fichier entree");
    return false;
  }
  if (!edition().windowed) msg.show("Please wait ...\n");
  return true;
}

// Closes the output; a write lost on the way (a full disk, a file removed while it was
// written) is the run's failure.
bool close_output(MessagePlace& msg) {
  int err = poutput->error();
  if (!err && poutput->unlinked()) err = ENOENT;
  bool ok = poutput->close() && !err;
  if (!ok) err = err ? err : errno;
  poutput.reset();
  if (!ok) msg.output_failed(err);
  return ok;
}

// The data could not be read to its end: what went out is no whole job. A file keeps what
// reached it; the print spooler is stopped, so that it queues nothing.
int read_failed(MessagePlace& msg) {
  const bool spooled = printer_name(outputfile);
  poutput->abandon();
  poutput.reset();
  msg.report(spooled ? "Err. fichier entree (impression annulee)"
                     : "Err. fichier entree (sortie incomplete)");
  return RUN_FAILED;
}

// What the print spooler answered (the number of the job it queued), for the user.
void pass_on_spooler_answer(MessagePlace& msg) {
  if (!printer_name(outputfile)) return;
  std::string_view said = spooler_answer();
  while (!said.empty()) {
    const std::size_t end = std::min(said.find('\n'), said.size());
    if (end > 0) msg.pass_on(said.substr(0, end));
    said.remove_prefix(std::min(end + 1, said.size()));
  }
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
  // A header that could not be read names no field: every label would print blank.
  if (header_unreadable()) {
    msg.report("Err. fichier entree");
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
    poutput->abandon();
    poutput.reset();
    return RUN_FAILED;
  }
  alignment_pages(s);
  labels(s, inp_file, n);
  add_printed_replacements(n.replaced + whole_record_replacements() * job_options.copies);
  // A data file that could not be read to its end gave fewer labels than the job has:
  // that is no finished run, whatever was printed.
  if (n.read_failed || (inp_file && pinput->failed())) return read_failed(msg);
  if (aprpage[FORMAT])
    put_control(aprpage[FORMAT]);
  else
    poutput->write("\f");
  if (!close_output(msg)) return RUN_FAILED;
  show_count(msg, n.imprimees);
  pass_on_spooler_answer(msg);
  if (steps.last && !steps.last(n.imprimees)) return RUN_FAILED;
  return RUN_DONE;
}
