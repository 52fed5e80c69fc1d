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
#include "engine/records/field_stores.h"
#include "engine/records/input.h"
#include "engine/records/presentation.h"
#include "engine/records/record_reader.h"
#include "engine/run/cadrage.h"
#include "engine/run/label_ways.h"
#include "engine/run/output.h"
#include "engine/run/page_module.h"
#include "engine/run/page_sink.h"
#include "engine/run/sink.h"
#include "engine/run/spooler.h"
#include "text/clean_text.h"

namespace label_ways {

// Control strings go out up to their first zero byte, as the old programs' C strings did.
void put_control(const std::optional<std::string>& s) {
  if (!s) return;
  std::string_view bytes = *s;
  run_sink->command(bytes.substr(0, bytes.find('\0')));
}

void end_page() {
  run_sink->page_end();
  put_control(aprpage[FORMAT]);
  put_control(avtpage[FORMAT]);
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
    if (!res) n.read_failed = job_records.cut_short();
  } else if (n.remaining <= 0) {
    res = false;
  }
}

}  // namespace label_ways

namespace {

using namespace label_ways;

// Attribute strings are printer commands: a page drawn leaves them out, and its fields
// take their columns as they would with no attribute at all.
void cut_presentation(long L, LabelPlan& plan, bool drawn) {
  for (long i = 1; i <= L; ++i) {
    LineFields& f = plan.fields_of[i];
    f.count = 0;
    for_each_entry(place[i].view(), [&f](std::string_view entry) {
      if (f.count < kMostFields) f.field[f.count++] = entry_field(entry);
    });
    for (std::size_t t = 0; t < f.count; ++t) {
      const int16_t j = f.field[t];
      // The attribute tables hold fewer numbers than a spreadsheet export has fields.
      f.framed[t] = !drawn && j >= 0 && j <= plan.stores && j < NATTR && plan.attribute_set(j);
    }
  }
}

void alignment_pages(const Sheet& s) {
  for (long p = 0; p < s.P && output_ok(); ++p) {
    put_control(avtpage[FORMAT]);
    for (long r = 0; r < s.R && output_ok(); ++r) cadrage(*run_sink);
    run_sink->page_end();
    put_control(aprpage[FORMAT]);
  }
}

void labels(const Sheet& s, bool inp_file, bool drawn, Counters& n) {
  for (long i = 0; i <= s.L; ++i) impr[i].clear();
  const bool windowed = edition().windowed;
  LIGNE* texts = !inp_file && codage_active() ? printable_screen_texts(windowed) : champ;
  // Records already in a one-byte printer's encoding are laid out as bytes are: only
  // screen texts kept apart, or a printer whose characters take several bytes, need the
  // encoding's own way.
  const bool multibyte = codage_active() && printer_multibyte();
  LabelPlan plan{windowed, field_stores(), texts != champ || multibyte, multibyte, texts, {}};
  cut_presentation(s.L, plan, drawn);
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
  if (!labels_by_columns(plan, s, inp_file, n)) labels_by_lines(plan, s, inp_file, n);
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
  // A header record names the fields; it is no label, and no split takes it.
  if (job_options.entete && res) {
    job_records.settle();
    read_record(false);
  }
  if (const long line = job_records.refused_line()) {
    msg.refuse(refused_record_message(line));
    return false;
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

// The data could not be read to its end, or a record of it was refused: what went out is
// no whole job. A file keeps what reached it; the print spooler is stopped, so that it
// queues nothing.
int read_failed(MessagePlace& msg) {
  const bool spooled = printer_name(outputfile);
  poutput->abandon();
  poutput.reset();
  const std::string_view outcome = spooled ? " (impression annulee)" : " (sortie incomplete)";
  if (const long line = job_records.refused_line())
    msg.refuse(refused_record_message(line) + std::string(outcome));
  else
    msg.report("Err. fichier entree" + std::string(outcome));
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

// The sink of one run, set while it lives.
struct SinkInUse {
  explicit SinkInUse(RunSink& sink) { run_sink = &sink; }
  ~SinkInUse() { run_sink = nullptr; }
  SinkInUse(const SinkInUse&) = delete;
  SinkInUse& operator=(const SinkInUse&) = delete;
};

// The page module, for an output drawn as pages: loaded before the output is opened, so
// that an output it cannot draw is left as it was. Null, reported, when it cannot load.
bool load_pages(MessagePlace& msg, PageOutput pages, const tavu_page_calls*& calls) {
  if (pages == PageOutput::none) return true;
  std::string why;
  calls = page_module(why);
  if (calls) return true;
  set_output_refusal(why);
  msg.output_failed(ENOENT);
  return false;
}

// Gives up the output the run opened: its pages drawn are dropped, and a file keeps what
// reached it.
void abandon_output(std::unique_ptr<PageSink>& drawn) {
  drawn.reset();
  poutput->abandon();
  poutput.reset();
}

// Characters no installed font has are drawn as boxes: the user is told how many, so that
// none goes unseen (a font with them installed draws them).
void say_missing_glyphs(MessagePlace& msg, long missing) {
  if (missing > 0)
    msg.pass_on("Caracteres sans police (dessines en carres) : " + std::to_string(missing));
}

void show_count(MessagePlace& msg, long imprimees) {
  char text[64];
  std::snprintf(text, sizeof text, edition().count_message, imprimees);
  msg.show(text);
}

// The preview's message place: nobody is asked anything, nothing is shown.
class Silent final : public MessagePlace {
 public:
  explicit Silent(long count) : count_(count) {}
  void show(std::string_view) override {}
  std::optional<int16_t> ask_count() override { return static_cast<int16_t>(count_); }
  bool interactive() const override { return false; }
  void output_failed(int) override {}

 private:
  long count_;
};

}  // namespace

bool preview_run(const Sheet& s, RunSink& sink, long count) {
  if (s.N <= 0 || s.L <= 0 || count < 1) return false;
  // The run's own checks want an output: one that keeps nothing.
  poutput = textfile::Writer::create("/dev/null", textfile::Mode::binary);
  if (!poutput) return false;
  SinkInUse in_use(sink);
  res = true;
  start_codage_run();
  const bool inp_file = inputfile != "ECRAN";
  Counters n;
  Silent quiet(std::min(count, 32767L));
  const bool started = inp_file ? first_record(quiet) : screen_count(quiet, n);
  if (started) labels(s, inp_file, true, n);
  if (started && inp_file) job_records.settle();
  poutput->abandon();
  poutput.reset();
  return started;
}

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
  const PageOutput pages = page_output_of(outputfile);
  const tavu_page_calls* page_calls = nullptr;
  if (!load_pages(msg, pages, page_calls)) return RUN_FAILED;
  poutput = open_output(outputfile, page_calls != nullptr);
  if (!poutput) {
    msg.output_failed(errno);
    return RUN_FAILED;
  }
  std::unique_ptr<PageSink> drawn;
  if (page_calls) {
    std::string why;
    drawn = PageSink::open(*page_calls, pages, s, *poutput, why);
    if (!drawn) {
      abandon_output(drawn);
      set_output_refusal(why);
      msg.output_failed(EIO);
      return RUN_FAILED;
    }
  }
  PrinterBytes bytes(*poutput);
  SinkInUse in_use(drawn ? static_cast<RunSink&>(*drawn) : bytes);
  // Pages show the data's characters, all of them: no printer's code page stands between.
  std::optional<PrinterTakesUtf8> drawn_in_utf8;
  if (drawn) drawn_in_utf8.emplace();
  res = true;
  start_codage_run();
  const bool inp_file = inputfile != "ECRAN";
  Counters n;
  bool started = inp_file ? first_record(msg) : screen_count(msg, n);
  if (!started) {
    abandon_output(drawn);
    return RUN_FAILED;
  }
  alignment_pages(s);
  labels(s, inp_file, drawn != nullptr, n);
  // A run that printed no label of its record (no label across) never split it.
  if (inp_file) job_records.settle();
  add_printed_replacements(n.replaced);
  // A data file that could not be read to its end gave fewer labels than the job has:
  // that is no finished run, whatever was printed.
  if (n.read_failed || (inp_file && job_records.cut_short())) {
    drawn.reset();
    return read_failed(msg);
  }
  if (aprpage[FORMAT])
    put_control(aprpage[FORMAT]);
  else
    run_sink->command("\f");
  if (drawn && drawn->finish() != 0 && poutput->error() == 0) {
    abandon_output(drawn);
    msg.output_failed(EIO);
    return RUN_FAILED;
  }
  if (!close_output(msg)) return RUN_FAILED;
  show_count(msg, n.imprimees);
  if (drawn) say_missing_glyphs(msg, drawn->missing());
  pass_on_spooler_answer(msg);
  if (steps.last && !steps.last(n.imprimees)) return RUN_FAILED;
  return RUN_DONE;
}
