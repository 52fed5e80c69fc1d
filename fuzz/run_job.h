#pragma once
// A whole printing run's job cut from a fuzzer's bytes: format values, presentation lines,
// attributes, layout and data, in either program, and the run printed to a file. Shared by
// the fuzz targets of the run and by the tests that replay jobs of the same shape.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/job/control.h"
#include "engine/job/formats.h"
#include "engine/job/job.h"
#include "engine/job/options.h"
#include "engine/records/input.h"
#include "engine/records/reading_report.h"
#include "engine/records/record_reader.h"
#include "engine/run/run.h"
#include "fuzz/support.h"

namespace fuzzrun {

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
inline int16_t small(int16_t v, int top) {
  return static_cast<int16_t>((v % (top + 3) + top + 3) % (top + 3) - 2);
}

inline std::vector<std::string_view> split(std::string_view text, char sep) {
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
inline void take_options(std::string_view words) {
  for (std::string_view word : split(words, ' ')) {
    const std::size_t eq = word.find('=');
    if (eq != std::string_view::npos)
      set_job_option(word.substr(0, eq), word.substr(eq + 1), OptionSource::settings);
  }
  job_options.copies = std::min(job_options.copies, 4L);
  job_options.debut = std::min(job_options.debut, 64L);
}

// Fills the format slot 0 and the job state from the input.
inline Job set_up(fuzz::Bytes& in) {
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
inline void open_job(const Job& job) {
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
  long printed = -1;           ///< the count the last step was given
  std::string stores;          ///< the field stores after the run, which later steps show
  long remplaces = 0;          ///< characters of the run the printer got otherwise than written
  ReadingReport reading = {};  ///< what reading the run's records dropped or split
  long refused = 0;            ///< the line of the record the run's reading refused, or 0
};

inline Outcome print(const Job& job) {
  Place place({job.count, 3}, job.flags & 8);
  Outcome o{RUN_FAILED, false, false, {}, -1, {}};
  RunSteps steps;
  if (job.flags & 1) steps.argument = "d=" + std::to_string(deplacement);
  steps.last = [&o, &job](long imprimees) {
    o.last_ran = true;
    o.printed = imprimees;
    return !(job.flags & 16);
  };
  o.result = execution(place, steps);
  o.reported = place.reported;
  o.output = fuzz::read_file(outputfile);
  for (const LIGNE& store : champ) o.stores += std::string(store.view()) + '\0';
  o.remplaces = codage_remplaces();
  o.reading = job_records.reading_report();
  o.refused = job_records.refused_line();
  return o;
}

// The job of data printed from scratch with the encoding codage, every record going the
// fast way or the plain way.
inline Outcome print_fresh(std::string_view data, const char* codage, bool fast) {
  fuzz::Bytes in(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  const Job job = set_up(in);
  std::string why;
  if (!set_codage(codage, why)) fuzz::fail("an encoding of the list was refused");
  open_job(job);
  outputfile = fuzz::work_path("out");
  set_fast_records(fast);
  Outcome o = print(job);
  set_fast_records(true);
  reset_state();
  return o;
}

/// What tells the fast way's run of the job of data from the plain way's; empty when
/// nothing does.
inline std::string fast_and_plain_differ(std::string_view data, const char* codage) {
  const Outcome plain = print_fresh(data, codage, false);
  const Outcome fast = print_fresh(data, codage, true);
  if (fast.result != plain.result) return "the run ends otherwise";
  if (fast.reported != plain.reported) return "the run reports otherwise";
  if (fast.printed != plain.printed) return "the count of labels differs";
  if (fast.output != plain.output) return "the labels differ";
  // A failed output stops the run before or after its next read, which may refuse.
  if (!fast.reported && fast.refused != plain.refused) return "another record is refused";
  // A run ending on a failed write may stop before or after reading its next record.
  if (fast.result != RUN_DONE) return "";
  if (fast.stores != plain.stores) return "the stores differ";
  if (fast.remplaces != plain.remplaces) return "the count of characters replaced differs";
  if (fast.reading != plain.reading) return "the counts of what reading dropped or split differ";
  return "";
}

}  // namespace fuzzrun
