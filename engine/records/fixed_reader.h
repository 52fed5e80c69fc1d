#pragma once
// Fixed-length records cut by the layout's widths (lc[1] ...), the displacement skipped
// before the first one. The leading fields that lie whole in the read buffer before its
// first control byte are taken where they lie; a run may place them from there, their
// stores then taking them only when they must (owed).
#include <cstddef>
#include <cstdint>

#include "engine/job/job.h"
#include "engine/records/record_views.h"

class FixedReader {
 public:
  /// Reads the next record into the stores (or owes them its leading fields) and sets res;
  /// first: the first record of a run, after the displacement. Returns how many leading
  /// fields it took where they lie (their stores need only a trim).
  std::size_t read(bool first);
  /// The fields the latest read took where they lie; none once the read buffer has taken
  /// new data since.
  FixedFields in_buffer() const;
  /// See RecordReader::owe_fixed_fields.
  void owe(bool on, uint64_t trimmed, bool windowed);
  /// The run has placed the record just read.
  void placed();
  /// A run starts: nothing is owed.
  void start() { owed_.count = 0; }
  /// A new layout was loaded: no field is taken where it lies until a run plans it.
  void forget_plan() { plan_.fields = 0; }

 private:
  // The leading fields of a layout that may be taken straight from the read buffer: those
  // that have a store and fit it whole (ends[k] is where field k ends in the record), so
  // that a field too wide, or one past the stores, is read the plain way, which cuts or
  // skips it. Worked out once a run, as every record of it is cut alike.
  struct Plan {
    int fields = 0;
    std::size_t ends[NCHAMP_EDITION] = {};
    // The bytes the buffer must hold for a record to be read without its taking new data:
    // twice the layout's (CR LF is two bytes and one character in text mode), and a line
    // end.
    std::size_t reach = 0;
  };
  // What the stores owe of the fields taken where they lie, for a run that places them
  // from there: they take them only before the read buffer may take new data, before the
  // plain way reads over them, and when the run ends. Once the run has placed the record,
  // the fields it cleans (bit k of trims) go into their stores trimmed as its cleaning
  // trims them (windowed: by the windowed program's rules).
  struct Owed {
    bool on = false;        // the run places the fields from where they lie
    std::size_t count = 0;  // the fields of taken_ the stores owe
    bool placed = false;    // the run has placed that record
    uint64_t trims = 0;
    bool windowed = false;
  };
  static_assert(NCHAMP_EDITION <= 64, "a bit for each field");

  void plan();
  int take_plain_fields(bool owe);
  bool line_end_field(int k, std::size_t width);
  void trim_placed_field(std::size_t k);
  void pay_owed(const FixedFields& taken, std::size_t from);

  Plan plan_;
  FixedFields taken_;              // where the latest read took its leading fields
  std::size_t taken_refills_ = 0;  // the reader's refills then: they lie there until the next
  Owed owed_;
};
