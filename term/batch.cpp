#include "term/batch.h"

#include <cstdio>

#include "engine/charsets/encoding.h"
#include "engine/core/edition.h"
#include "engine/job/job.h"
#include "engine/records/field_stores.h"
#include "engine/records/record_reader.h"
#include "engine/run/page_sink.h"
#include "engine/settings/settings.h"
#include "engine/sheets/sheet_job.h"
#include "term/run_place.h"

namespace {

// What reading the data could not keep as it stands, one line a kind that happened.
void tell_what_reading_dropped() {
  const ReadingReport& r = job_records.reading_report();
  const Edition& e = edition();
  if (r.lines_split)
    std::fprintf(stderr,
                 "Lignes de plus de %d caracteres coupees en plusieurs enregistrements : %ld\n",
                 e.ligne_max, r.lines_split);
  if (r.fields_past_stores)
    std::fprintf(stderr, "Enregistrements avec des champs au-dela des %d gardes (ignores) : %ld\n",
                 field_stores(), r.fields_past_stores);
}

}  // namespace

int batch_run(void (*before_printing)()) {
  if (load_settings() != Loaded::ready) return 1;
  // A text printer has only its cells: how near they come to the sheet's labels. Pages
  // put each label's text at its own corner.
  if (page_output_of(outputfile) == PageOutput::none) std::fputs(drift_line().c_str(), stderr);
  if (before_printing) before_printing();
  const int status = run_terminal(true) == RUN_DONE ? 0 : 1;
  // Nobody watches a batch run: what the encodings could not keep, and what reading the
  // data dropped or split, is said where its messages go.
  if (long n = codage_remplaces())
    std::fprintf(stderr, "Caracteres remplaces (codage %s) : %ld\n", codage.c_str(), n);
  tell_what_reading_dropped();
  return status;
}
