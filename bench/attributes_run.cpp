// A benchmark's own program: the batch run of tavuunx -l (the same start, the same
// loading and printing), with one thing more that the bench job file does not carry: an
// attribute on fields 2 and 4, switched on by "\027E" before each of them and off by
// "\027F" after it, as the attribute dialog would have taken them. scripts/bench times
// it beside tavuunx; it is neither installed nor one of the tests' programs.
//   bench_attributes -l JOB.INI [any other word tavuunx takes]
#include <cstdio>

#include "engine/job/control.h"
#include "engine/job/job.h"
#include "term/batch.h"
#include "term/startup.h"

namespace {

constexpr int kFramed[] = {2, 4};

// The flag and the two strings as the terminal edition's dialog leaves them for a field.
void frame_fields() {
  for (int j : kFramed) {
    attr[j] = '1';
    avtchamp[j] = char_to_spec("\\027E");
    aprchamp[j] = char_to_spec("\\027F");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = start_terminal_edition(argc, argv)) return *status;
  if (!inifile) {
    std::fputs("Usage : bench_attributes -l TRAVAIL.INI [options de tavuunx]\n", stderr);
    return 2;
  }
  return batch_run(frame_fields);
}
