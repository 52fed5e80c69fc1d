#include "engine/run/cadrage.h"

#include <algorithm>

#include "engine/job/formats.h"
#include "engine/job/sheet.h"
#include "engine/run/sink.h"

namespace {

// One printed line of the alignment row: the margin, then each label's block up to its
// right edge and the gap after it. A full buffer ends the line early, however many
// labels the format claims.
void build_alignment_line(const Sheet& s, LIGNE& line) {
  line.clear();
  append_blanks(line, s.M);
  for (long k = 1; k <= s.N && line.room() > 0; ++k) {
    long missing = s.right_edge(k, 0) - static_cast<long>(line.size());
    if (missing > 0) line.append('*', static_cast<std::size_t>(std::min(missing, ETOILES_MAX)));
    append_blanks(line, s.H);
  }
}

}  // namespace

void cadrage(RunSink& out) {
  const Sheet s = sheet_of(FORMAT);
  for (long i = 1; i <= s.L; ++i) {
    build_alignment_line(s, impr[i]);
    out.line(impr[i].view(), true);
  }
  for (long v = 0; v < s.V && poutput->error() == 0; ++v) out.line("", true);
}
