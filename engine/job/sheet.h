#pragma once
// The label sheet as the printing run and the alignment pages lay it out: the values of
// one format slot, with the limits that keep every line inside its row buffer.
#include <cstdint>

#include "engine/core/ligne.h"
#include "engine/job/job.h"

/// Label lines the row buffers and presentation lines hold (line 0 is never used).
constexpr int MAX_LABEL_LINES = NPLACE - 1;
/// One margin or padding step adds at most this many blanks.
constexpr long BLANKS_MAX = 82;
/// An alignment block holds at most this many asterisks.
constexpr long ETOILES_MAX = 76;

/// Lines per label cut to what the stores hold: 0 to 29.
int label_lines(int16_t maxligeti);

/// The format values of one slot, by the letters the run uses; wide enough that no
/// product of them overflows.
struct Sheet {
  long C;  ///< characters per label line (maxcareti)
  long H;  ///< blanks between labels side by side (maxintetihor)
  long L;  ///< lines per label, cut to the stores (maxligeti)
  long N;  ///< labels across (etilar)
  long M;  ///< left margin (marge)
  long R;  ///< rows of labels per page (maxetipag)
  long P;  ///< alignment pages (maxpagcad)
  long V;  ///< empty lines after a row (maxintetiver)

  /// The length line text must reach to end at the right edge of the label at row
  /// position k, extra bytes (attribute strings) not taking a column.
  long right_edge(long k, long extra) const { return M + k * C + (k - 1) * H + extra; }
};

/// The sheet of format slot `slot`.
Sheet sheet_of(int slot);

/// Appends n blanks to line, at most BLANKS_MAX, nothing when n is not positive.
void append_blanks(LIGNE& line, long n);
