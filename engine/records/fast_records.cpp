/*
 * Holds the switch between fast and plain record reading.
 */
#include "engine/records/fast_records.h"

bool records_detail::fast = true;

// Set before a run: FixedReader::plan reads it only at the first record.
void set_fast_records(bool on) {
  records_detail::fast = on;
}
