// Replays the inputs of the printing run's fuzz targets as the targets run them, and
// writes what each job printed as one line: scripts/same-output builds this program from
// two trees and compares the two listings, so that a change meant to print the same bytes
// shows every job it does not. The listing holds no time and not the name of the work
// folder, so that the same tree gives the same listing in any process.
//   replay_jobs run|run_diff FILE...
// One line per file, in the order named:
//   FILE status=R/P/X,... out=HASH said=HASH stores=HASH fault=HASH
// status gives each run's result, the count its last step was given (-1 when it did not
// run) and the characters the printer got otherwise than written; out hashes the labels
// of every run, said what the runs said at the message place and how, stores the field
// stores each run left; fault hashes all of the run the run target makes with a failing
// file operation ("-" when it makes none). The engine is reached only through
// fuzz/run_job.h (and the fault injection of the file layer), as the targets reach it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/files/textfile.h"
#include "fuzz/run_job.h"
#include "fuzz/support.h"

namespace {

// FNV-1a over 64 bits: enough to tell two outputs apart, and the same on every machine.
// Each part goes in after its length, so that parts cannot run into each other.
class Digest {
 public:
  void add(std::string_view bytes) {
    const std::string size = std::to_string(bytes.size()) + ':';
    mix(size);
    mix(bytes);
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  void mix(std::string_view bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 0x100000001b3ull;
  }
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The fuzz targets' message place, keeping each message with the way it was given: a
// program shows, reports and refuses at different places, so a message that moves from
// one to another is printed otherwise. (What the print spooler answers is passed on as
// shown, by default; no job here prints to the spooler.) The work folder's name, new in
// every process, is replaced by one word.
class Recorder : public fuzzrun::Place {
 public:
  using fuzzrun::Place::Place;
  void show(std::string_view text) override { keep("show", text); }
  void report(std::string_view text) override { keep("report", text); }
  void refuse(std::string_view text) override { keep("refuse", text); }
  void output_failed(int err) override {
    fuzzrun::Place::output_failed(err);
    keep("output_failed", std::to_string(err));
  }
  std::string said;

 private:
  void keep(std::string_view how, std::string_view text) {
    std::string plain(text);
    const std::string& work = fuzz::work_dir();
    for (auto at = plain.find(work); at != std::string::npos; at = plain.find(work, at))
      plain.replace(at, work.size(), "WORK");
    said += std::string(how) + ' ' + std::to_string(plain.size()) + ':' + plain + '\n';
  }
};

struct Run {
  int result = RUN_FAILED;
  long printed = -1;
  long remplaces = 0;
  std::string output, said, stores;
};

// fuzzrun::print, with the messages kept: the same place answers, the same steps.
// The field stores a run left, as listings of every tree hold them: the editions' stores,
// then those a spreadsheet export keeps past them only when one of them holds a text, so
// that a job whose stores are the same gives the same listing as a tree with fewer stores.
std::string stores_left() {
  std::string stores;
  int shown = NCHAMP_EDITION;
  for (int k = NCHAMP - 1; k >= NCHAMP_EDITION && shown == NCHAMP_EDITION; --k)
    if (!champ[k].empty()) shown = k + 1;
  for (int k = 0; k < shown; ++k) stores += std::string(champ[k].view()) + '\0';
  return stores;
}

Run run_of(const fuzzrun::Job& job) {
  Recorder place({job.count, 3}, job.flags & 8);
  Run run;
  RunSteps steps;
  if (job.flags & 1) steps.argument = "d=" + std::to_string(deplacement);
  steps.last = [&run, &job](long imprimees) {
    run.printed = imprimees;
    return !(job.flags & 16);
  };
  run.result = execution(place, steps);
  run.output = fuzz::read_file(outputfile);
  run.said = place.said;
  run.stores = stores_left();
  run.remplaces = codage_remplaces();
  return run;
}

std::string status_of(const Run& run) {
  return std::to_string(run.result) + '/' + std::to_string(run.printed) + '/' +
         std::to_string(run.remplaces);
}

// The line of one input, run after run.
class Line {
 public:
  void add(const Run& run) {
    status_ += (status_.empty() ? "" : ",") + status_of(run);
    out_.add(run.output);
    said_.add(run.said);
    stores_.add(run.stores);
  }
  void add_faulty(const Run& run) {
    faulty_ = true;
    for (const std::string& part : {status_of(run), run.output, run.said, run.stores})
      fault_.add(part);
  }
  std::string text() const {
    return "status=" + status_ + " out=" + out_.hex() + " said=" + said_.hex() +
           " stores=" + stores_.hex() + " fault=" + (faulty_ ? fault_.hex() : "-");
  }

 private:
  std::string status_;
  Digest out_, said_, stores_, fault_;
  bool faulty_ = false;
};

// The run target's encodings, in its order (fuzz/run_fuzz.cpp).
constexpr const char* kRunCodages[] = {"utf8",         "utf8:cp850",  "utf8:latin1",  "cp850:utf8",
                                       "latin9:cp437", "cp1252:utf8", "gb18030:utf8", "sjis:cp850"};
// The differential target's encodings, in its order (fuzz/run_diff_fuzz.cpp).
constexpr const char* kDiffCodages[] = {"octets", "utf8:cp850", "latin1:utf8", "cp1252"};

// The runs of the run target's check_runs: the job twice (screen labels three times, as
// their stores settle after the first), then once with the nth file operation failing.
void check_runs(const fuzzrun::Job& job, std::size_t size, Line& line) {
  line.add(run_of(job));
  line.add(run_of(job));
  if (job.flags & 2) line.add(run_of(job));
  if (job.flags & 32) {
    textfile::inject_fault(1 + job.flags / 64 + (size % 7), job.flags & 128);
    line.add_faulty(run_of(job));
    textfile::clear_faults();
  }
}

// The run target's job: as bytes come, then with the encoding it names for the input.
void replay_run(std::string_view data, Line& line) {
  fuzz::Bytes in(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  const fuzzrun::Job job = fuzzrun::set_up(in);
  fuzzrun::open_job(job);
  outputfile = fuzz::work_path("out");
  check_runs(job, data.size(), line);
  std::string why;
  if (!set_codage(kRunCodages[(job.flags ^ data.size()) % std::size(kRunCodages)], why))
    fuzz::fail("an encoding of the list was refused");
  check_runs(job, data.size(), line);
  reset_state();
}

// fuzzrun::print_fresh, with the messages kept.
Run fresh_run_of(std::string_view data, const char* codage, bool fast) {
  fuzz::Bytes in(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  const fuzzrun::Job job = fuzzrun::set_up(in);
  std::string why;
  if (!set_codage(codage, why)) fuzz::fail("an encoding of the list was refused");
  fuzzrun::open_job(job);
  outputfile = fuzz::work_path("out");
  set_fast_records(fast);
  Run run = run_of(job);
  set_fast_records(true);
  reset_state();
  return run;
}

// The differential target's job: the plain way, then the fast way, as bytes come and then
// with the encoding it names for the input.
void replay_run_diff(std::string_view data, Line& line) {
  for (const char* codage : {"octets", kDiffCodages[data.size() % std::size(kDiffCodages)]})
    for (bool fast : {false, true}) line.add(fresh_run_of(data, codage, fast));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view target = argc > 1 ? argv[1] : "";
  if (argc < 3 || (target != "run" && target != "run_diff")) {
    std::fputs("usage: replay_jobs run|run_diff FILE...\n", stderr);
    return 2;
  }
  // The listing keeps standard output for itself: whatever the engine writes there goes
  // to standard error instead.
  std::FILE* listing = ::fdopen(::dup(STDOUT_FILENO), "w");
  if (!listing || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("replay_jobs: standard output");
    return 2;
  }
  for (int a = 2; a < argc; ++a) {
    std::ifstream in(argv[a], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "replay_jobs: cannot read %s\n", argv[a]);
      return 2;
    }
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Line line;
    target == "run" ? replay_run(data, line) : replay_run_diff(data, line);
    std::fprintf(listing, "%s %s\n", argv[a], line.text().c_str());
  }
  return std::fclose(listing) == 0 ? 0 : 2;
}
