// A whole printing run whose format values, presentation lines, attributes, layout and
// data all come from the input, in both programs, taking bytes as they come and then
// again with one of the encodings a job can name: the run must stay inside its buffers,
// end, print the same job twice the same way, and when a file operation fails it must
// either report the failure or have printed exactly what a run without failure prints.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/edition.h"
#include "engine/encoding.h"
#include "engine/formats.h"
#include "engine/input.h"
#include "engine/job.h"
#include "engine/options.h"
#include "engine/run.h"
#include "engine/textfile.h"
#include "fuzz/support.h"

namespace {

// The message place of a program with nobody at it, or with someone who answers the
// count question from a short list.
class Place : public MessagePlace {
 public:
  Place(std::vector<int16_t> answers, bool at_keyboard)
      : answers_(std::move(answers)), at_keyboard_(at_keyboard) {}
  void show(std::string_view) override {}
  std::optional<int16_t> ask_count() override {
    if (next_ >= answers_.size()) return std::nullopt;
    return answers_[next_++];
  }
  bool interactive() const override { return at_keyboard_; }
  void output_failed(int) override { reported = true; }
  bool reported = false;

 private:
  std::vector<int16_t> answers_;
  std::size_t next_ = 0;
  bool at_keyboard_;
};

// Keeps a value from the input inside -2..top, so that one input cannot ask for
// millions of alignment rows or empty lines: the fuzzer's time goes to many small jobs.
int16_t small(int16_t v, int top) {
  return static_cast<int16_t>((v % (top + 3) + top + 3) % (top + 3) - 2);
}

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  while (true) {
    auto at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

struct Job {
  uint8_t flags = 0;
  int16_t count = 0;
  std::string layout, data;
};

// The job's options, written as in a settings file ("copies=2 csv=1"); values refused are
// passed over. Few copies and blank positions, so that the time goes to many small jobs.
void take_options(std::string_view words) {
  for (std::string_view word : split(words, ' ')) {
    const std::size_t eq = word.find('=');
    if (eq != std::string_view::npos)
      set_job_option(word.substr(0, eq), word.substr(eq + 1), OptionSource::settings);
  }
  job_options.copies = std::min(job_options.copies, 4L);
  job_options.debut = std::min(job_options.debut, 64L);
}

// Fills the format slot 0 and the job state from the input.
Job set_up(fuzz::Bytes& in) {
  Job job;
  job.flags = in.byte();
  set_edition(job.flags & 1 ? windowed_edition : terminal_edition);
  reset_state();
  etilar[0] = in.int16();
  maxcareti[0] = in.int16();
  maxligeti[0] = in.int16();
  marge[0] = in.int16();
  maxintetihor[0] = in.int16();
  maxintetiver[0] = small(in.int16(), 4);
  maxetipag[0] = small(in.int16(), 12);
  maxpagcad[0] = small(in.int16(), 1);
  job.count = small(in.int16(), 40);
  const uint8_t delim = in.byte();
  deplacement = in.int16();
  std::string_view before = in.until('\n'), after = in.until('\n');
  set_page_strings(0, before, after);
  FORMAT = 0;
  const bool screen = job.flags & 2;
  std::vector<std::string_view> lines = split(in.until('\n'), '\t');
  for (std::size_t i = 0; i < lines.size() && i + 1 < NPLACE; ++i) {
    if (screen) {
      champ[i + 1].assign(lines[i]);
      place[i + 1].assign(std::to_string(i + 1));
    } else {
      place[i + 1].assign(lines[i]);
    }
  }
  for (std::string_view a : split(in.until('\n'), '\t')) {
    if (a.empty()) continue;
    const int n = static_cast<unsigned char>(a[0]) % edition().attr_count;
    auto strings = split(a.substr(1), '|');
    attr[n] = edition().windowed ? a[0] : '1';
    avtchamp[n] = char_to_spec(strings[0]);
    aprchamp[n] = char_to_spec(strings.size() > 1 ? strings[1] : "");
  }
  take_options(in.until('\n'));
  job.layout = std::string(in.until('\n'));
  job.data = std::string(in.rest());
  if (!screen) delimiteur = std::string(1, static_cast<char>(delim));
  return job;
}

// Opens the input the way the Files step does.
void open_job(const Job& job) {
  if (job.flags & 2) {
    open_input("ECRAN", std::nullopt);
    return;
  }
  const std::string data_path = fuzz::work_path("data");
  fuzz::write_file(data_path, job.data);
  std::optional<std::string> layout;
  if (job.flags & 4) {
    layout = fuzz::work_path("layout");
    fuzz::write_file(*layout, job.layout);
  }
  InputKind kind = open_input(data_path, layout);
  if (kind != InputKind::delimited && kind != InputKind::fixed && kind != InputKind::too_wide &&
      kind != InputKind::empty_layout)
    fuzz::fail("an existing data file was not opened");
}

struct Outcome {
  int result;
  bool reported;
  bool last_ran;
  std::string output;
};

Outcome print(const Job& job) {
  Place place({job.count, 3}, job.flags & 8);
  Outcome o{RUN_FAILED, false, false, {}};
  RunSteps steps;
  if (job.flags & 1) steps.argument = "d=" + std::to_string(deplacement);
  steps.last = [&o, &job](long) {
    o.last_ran = true;
    return !(job.flags & 16);
  };
  o.result = execution(place, steps);
  o.reported = place.reported;
  o.output = fuzz::read_file(outputfile);
  return o;
}

// Encodings of every kind: UTF-8 read and written, code pages read and written, and data
// that iconv reads a character at a time.
constexpr const char* kCodages[] = {"utf8",         "utf8:cp850",  "utf8:latin1",  "cp850:utf8",
                                    "latin9:cp437", "cp1252:utf8", "gb18030:utf8", "sjis:cp850"};

void check_runs(const Job& job, std::size_t size) {
  const Outcome first = print(job);
  if (first.result != RUN_DONE && first.result != RUN_FAILED) fuzz::fail("unknown run result");
  if (first.last_ran && first.result == RUN_DONE && (job.flags & 16))
    fuzz::fail("a failed last step was not the run's failure");
  const Outcome second = print(job);
  if (second.result != first.result) fuzz::fail("the same job ended otherwise the second time");
  // Screen labels are stored cleaned after the first run (the terminal program's rts
  // then rctrl may leave a blank that the next cleaning removes), so they are compared
  // from the second run on.
  const bool screen = job.flags & 2;
  if (!screen && second.output != first.output) fuzz::fail("the same job printed twice differs");
  if (screen && print(job).output != second.output)
    fuzz::fail("the same job printed twice differs");

  // The same run again with the nth file operation failing (and, when sticky, every one
  // after it): a run that says it is done must have printed everything.
  if (job.flags & 32) {
    textfile::inject_fault(1 + job.flags / 64 + (size % 7), job.flags & 128);
    const Outcome faulty = print(job);
    textfile::clear_faults();
    if (faulty.result == RUN_DONE && second.result == RUN_DONE && faulty.output != second.output)
      fuzz::fail("a run with a failed file operation reported success");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Bytes in(data, size);
  const Job job = set_up(in);
  open_job(job);
  outputfile = fuzz::work_path("out");
  check_runs(job, size);

  std::string why;
  const char* named = kCodages[(job.flags ^ size) % std::size(kCodages)];
  if (!set_codage(named, why)) fuzz::fail("an encoding of the list was refused");
  // The screen's texts both ways, from whatever the data holds.
  data_to_screen(screen_to_data(job.data));
  check_runs(job, size);
  reset_state();
  return 0;
}
