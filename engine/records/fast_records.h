#pragma once
// The fast way of reading records (taken where they lie in the read buffer, cut and
// split by block scans) and the plain way (read, split and cleaned by the rules alone)
// must give the same records byte for byte; tests switch the fast way off to compare.

namespace records_detail {
extern bool fast;  ///< the fast way is taken wherever a record allows it
}  // namespace records_detail

/// Tests: false sends every record the plain way; true, the default, takes the fast way
/// wherever a record allows it.
void set_fast_records(bool on);
/// Whether the fast way is taken.
inline bool fast_records_enabled() {
  return records_detail::fast;
}
