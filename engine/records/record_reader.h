#pragma once
// The records of the job's data file, read one at a time into the job state: delimited
// records (plain or spreadsheet exports) into mes and, once split, the field stores;
// fixed-length records into the stores. A run may place a record's fields from where the
// fast way left them (mes, or the read buffer) rather than from the stores: the reader
// then fills the stores only when it must, which it says by its states.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/charsets/replacements.h"
#include "engine/files/textfile.h"
#include "engine/job/job.h"
#include "engine/records/delimited_reader.h"
#include "engine/records/fixed_reader.h"
#include "engine/records/reading_report.h"
#include "engine/records/record_views.h"

class RecordReader {
 public:
  /// Reads the next record of the data file into the job state and sets res; first is
  /// true for the first record of a run (the stores are emptied and the displacement is
  /// skipped then). A read that failed gives no record.
  void read(bool first) {
    // Inline, as the fast way's reads are: called once a record, it must cost no more
    // than the call of the kind's own read.
    if (!pinput) {
      res = false;
      return;
    }
    if (first) start();
    start_record_replacements();
    if (FIXED) {
      plain_ = fixed_.read(first);
    } else {
      delimited_.read();
      if (record_replacements_placed()) delimited_.count_field_replacements();
    }
    // What a failed read left is no record: it ended early, not where the data ends.
    if (pinput->failed()) res = false;
  }
  /// Splits the delimited record in mes into champ[1], champ[2], ...; the stores of fields
  /// the record does not have are emptied.
  void split();
  /// The stores champ[1..n] hold the latest record's fields and no control byte (a
  /// delimited record's line had none but its delimiters, a fixed record's first n fields
  /// none), so cleaning them is only a trim. 0 when the record went the plain way.
  std::size_t plain_fields() const { return plain_; }
  /// The latest delimited record as it lies in mes, when it came the fast way and no split
  /// has taken it into the stores yet (null otherwise), for a run that places its fields
  /// from there: the split is then owed, and made before the next read reads over mes
  /// (or by the run at its end, split()).
  const RecordCuts* place_from_text() { return delimited_.place_from_text(); }
  /// The latest fixed-length record's first fields as they lie in the read buffer; none
  /// once the read buffer has taken new data since, or when it was read the plain way.
  FixedFields fixed_in_buffer() const { return FIXED ? fixed_.in_buffer() : FixedFields{}; }
  /// On: for a run that places the fields fixed_in_buffer gives from there, the stores take
  /// those fields only when they must (before the read buffer may take new data, or the
  /// plain way reads over them), each field of trimmed (bit k for field k) trimmed as the
  /// run's cleaning trims it (windowed: by the windowed program's rules) once the run has
  /// placed the record (fixed_record_placed). Off: the stores take what they owe now, and
  /// each record's fields as it is read. A run turns it off before it ends.
  void owe_fixed_fields(bool on, uint64_t trimmed = 0, bool windowed = false) {
    fixed_.owe(on, trimmed, windowed);
  }
  /// The run has placed the fixed-length record just read, cleaning the fields
  /// owe_fixed_fields named.
  void fixed_record_placed() { fixed_.placed(); }
  /// A new layout was loaded: no field is taken where it lies until a run plans it.
  void layout_changed() { fixed_.forget_plan(); }
  /// The record just read is left unsplit, as a header the run passes over or the record
  /// of a run that prints no label: what it drops is counted now.
  void settle() { delimited_.settle(); }
  /// The line where the spreadsheet record that the run's reading refused begins (too long
  /// for a record: the read gave none); 0 when none was.
  long refused_line() const { return FIXED ? 0 : delimited_.refused_line(); }
  /// Whether the run's reading ended before the data did: a read failed, or a record was
  /// refused.
  bool cut_short() const { return (pinput && pinput->failed()) || refused_line() != 0; }
  /// What the current run's reading dropped or split so far (delimited records only).
  const ReadingReport& reading_report() const { return delimited_.report(); }
  /// The delimited records' own reader (the spreadsheet way reads its lines through it).
  DelimitedReader& delimited() { return delimited_; }

 private:
  void start();
  DelimitedReader delimited_;
  FixedReader fixed_;
  std::size_t plain_ = 0;
};

/// The reader of the job's data file (pinput).
extern RecordReader job_records;

/// The refusal of the record that begins on the data's line `line`, too long for a record.
std::string refused_record_message(long line);

/// job_records.read(first).
inline void read_record(bool first) {
  job_records.read(first);
}
/// job_records.split().
inline void split_record() {
  job_records.split();
}
