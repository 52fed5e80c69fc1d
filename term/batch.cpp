#include "term/batch.h"

#include <cstdio>

#include "engine/charsets/encoding.h"
#include "term/run_place.h"
#include "term/settings.h"

int batch_run(void (*before_printing)()) {
  if (load_settings() != Loaded::ready) return 1;
  if (before_printing) before_printing();
  const int status = run_terminal(true) == RUN_DONE ? 0 : 1;
  // Nobody watches a batch run: what the encodings could not keep is said where its
  // messages go.
  if (long n = codage_remplaces())
    std::fprintf(stderr, "Caracteres remplaces (codage %s) : %ld\n", codage.c_str(), n);
  return status;
}
