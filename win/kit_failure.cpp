#include "win/kit_failure.h"

#include <cstdio>
#include <cstdlib>

#include "win/kit/kit.h"

void kit_failure(int line) {
  // The report must land on the user's own screen, not on the alternate screen that the
  // restore is about to throw away.
  screlease();
  std::fprintf(stderr, "tavu: b_wnerr = %d in line %d", b_wnerr, line);
  std::fflush(stderr);
  // A failed call always leaves an error number; never let a failure end with status 0.
  std::exit(b_wnerr != 0 ? b_wnerr : 1);
}
