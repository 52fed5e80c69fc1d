/*
 * Copies one format slot's values into a Sheet, and holds line counts and blank runs to their
 * limits.
 */
#include "engine/job/sheet.h"

#include <algorithm>

#include "engine/job/formats.h"

int label_lines(int16_t maxligeti) {
  return std::clamp<int>(maxligeti, 0, MAX_LABEL_LINES);
}

Sheet sheet_of(int slot) {
  return Sheet{maxcareti[slot], maxintetihor[slot], label_lines(maxligeti[slot]),
               etilar[slot],    marge[slot],        maxetipag[slot],
               maxpagcad[slot], maxintetiver[slot]};
}

void append_blanks(LIGNE& line, long n) {
  // Without the sign test, a negative n would become a huge size_t.
  if (n > 0) line.append(' ', static_cast<std::size_t>(std::min(n, BLANKS_MAX)));
}
