#pragma once
// How many fields of a record the job keeps. The old programs kept an edition's few
// (29 or 39) of any record; a spreadsheet export (a contacts export has 39 columns and
// more) keeps up to 256, and a record too long for its buffer is refused rather than cut.
#include "engine/core/edition.h"
#include "engine/job/job.h"
#include "engine/job/options.h"

/// Whether the job reads its delimited records as spreadsheet exports: quoted fields, or
/// a header line that names them.
inline bool spreadsheet_records() {
  return !FIXED && (job_options.csv || job_options.entete);
}

/// The field numbers that have a store, 1 to field_stores(): 256 for spreadsheet exports,
/// the edition's limit for any other record.
inline int field_stores() {
  return spreadsheet_records() ? NCHAMP - 1 : edition().field_stores;
}
