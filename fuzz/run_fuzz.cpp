// A whole printing run whose format values, presentation lines, attributes, layout and
// data all come from the input, in both programs, taking bytes as they come and then
// again with one of the encodings a job can name: the run must stay inside its buffers,
// end, print the same job twice the same way, and when a file operation fails it must
// either report the failure or have printed exactly what a run without failure prints.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/charsets/encoding.h"
#include "engine/files/textfile.h"
#include "fuzz/run_job.h"
#include "fuzz/support.h"

namespace {

using fuzzrun::Job;
using fuzzrun::Outcome;
using fuzzrun::print;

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
  if (first.result == RUN_DONE && second.reading != first.reading)
    fuzz::fail("the same job read twice dropped otherwise");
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
  const Job job = fuzzrun::set_up(in);
  fuzzrun::open_job(job);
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
