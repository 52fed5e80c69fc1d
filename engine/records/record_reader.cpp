#include "engine/records/record_reader.h"

#include "engine/charsets/encoding.h"
#include "engine/charsets/replacements.h"
#include "engine/core/edition.h"
#include "engine/job/job.h"
#include "engine/job/options.h"
#include "engine/records/field_stores.h"

RecordReader job_records;

// Each run starts from empty stores, so that no field is left from an earlier run (or an
// earlier job): a fixed-record layout fills only the fields it names, which a split after
// it must not trust empty.
void RecordReader::start() {
  for (int k = 1; k < NCHAMP; ++k) champ[k].clear();
  delimited_.start();  // what mes held then is no record of this run
  fixed_.start();
  if (FIXED) delimited_.stores_unknown();
  if (codage_active())
    start_encoded_reading(*pinput);
  else if (spreadsheet_records())
    // A spreadsheet export (LibreOffice's, Excel's) begins with a UTF-8 byte-order mark,
    // which would make the first header name or the first field another word; plain
    // delimited data keeps its bytes as they come.
    pinput->skip("\xEF\xBB\xBF");
}

void RecordReader::split() {
  plain_ = delimited_.split();
}

std::string refused_record_message(long line) {
  return "Enregistrement de plus de " + std::to_string(edition().ligne_max) + " caracteres ligne " +
         std::to_string(line);
}
