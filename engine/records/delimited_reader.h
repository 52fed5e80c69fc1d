#pragma once
// Delimited records, plain or read as spreadsheet exports, one line (or the lines of one
// quoted record) into mes. Most come the fast way: taken where they lie with where their
// fields are cut, and split into the stores only when they must be.
#include <cstddef>
#include <cstdint>

#include "engine/job/job.h"
#include "engine/records/csv.h"
#include "engine/records/field_stores.h"
#include "engine/records/reading_report.h"
#include "engine/records/record_views.h"

class DelimitedReader {
 public:
  /// What the reader holds of the latest record; those from cut on have their cuts known.
  enum class Held {
    text,     ///< the record lies in mes, to be split the plain way
    settled,  ///< as text, but split already (or no record was read): nothing is owed
    cut,      ///< it lies in mes with its fields' cuts known, and is not split yet
    placed,   ///< cut, and a run placed its fields from mes: it is split before mes changes
  };

  /// Reads the next record into mes and sets res.
  void read();
  /// Splits the record in mes into champ[1] ...; the stores of fields it lacks are emptied.
  /// Returns how many of its fields need only a trim (they hold no control byte).
  std::size_t split();
  /// The latest record's cuts, for a run that places its fields from mes (Held::placed
  /// from now on); null when they are not known.
  const RecordCuts* place_from_text();
  /// The stores hold nothing known: a fixed-length layout filled them.
  void stores_unknown() { stores_filled_ = NCHAMP - 1; }
  /// A run starts: every store is empty, mes holds no record of this run, and nothing
  /// has been dropped yet.
  void start() {
    stores_filled_ = 0;
    held_ = Held::settled;
    line_cut_ = false;
    report_ = {};
    stores_ = field_stores();
    spreadsheet_ = spreadsheet_records();
    csv_ = csv_delimiter();
    lines_read_ = refused_line_ = 0;
  }
  /// The record in mes stays unsplit (a header passed over, the record a run printed no
  /// label of): what it drops is counted now, as no split will count it.
  void settle();
  /// What the run's reading dropped or split so far.
  const ReadingReport& report() const { return report_; }
  /// Where the record's replaced characters go among its fields, by the split's own rule.
  void count_field_replacements() const;
  /// The spreadsheet way's source of the lines after a record's first.
  bool read_csv_line(LIGNE& into, bool& cut);
  /// The line of the data (from 1) where the record that the run's reading refused
  /// begins, a spreadsheet record longer than mes holds; 0 when none was refused. The
  /// read that refused it gave no record, and the run reads no further.
  long refused_line() const { return refused_line_; }

 private:
  uint16_t* next_cuts() { return cuts_of_[1 - latest_cuts_]; }
  void take_next_cuts(std::size_t count, const uint16_t* starts = nullptr);
  void plain_record();
  void read_header_record();
  void refuse(long line);
  bool read_record_line(LIGNE& into, bool& cut);
  bool take_csv_line(LIGNE& into);
  bool read_long_csv_line(LIGNE& into, bool& cut);
  void read_spreadsheet(char d);
  bool take_plain_record();
  void settle_replacements(long replaced, bool stored, char d);
  bool cut_read_record(char d);
  int store_fields(int stores);
  bool text_past(int stores) const;
  int split_plain_record();
  void note_line(bool cut, bool rest_of_line);
  bool at_cut() const;

  // Where the delimiters of the latest record taken the fast way stand in mes (the first
  // of them, one for each store), and how many. A read looks for the next record's cuts
  // in the other array, so that a record read the long way, or none at all, leaves the
  // latest one's cuts whole.
  uint16_t cuts_of_[2][NCHAMP];
  int latest_cuts_ = 0;
  RecordCuts latest_{};
  uint16_t quoted_starts_[NCHAMP];  // where a spreadsheet record's fields start
  Held held_ = Held::text;
  // The stores past this one are known empty: they were emptied when a run started or
  // by the last split, and the split is the only writer of a delimited run's stores. A
  // split empties only the stores between the fields it fills and this mark. Until the
  // first run it is every store.
  int stores_filled_ = NCHAMP - 1;
  ReadingReport report_;
  // What a run keeps of each record: the stores it fills, 1 to stores_, and whether it
  // reads spreadsheet exports, which are never cut (field_stores.h).
  int stores_ = NCHAMP_EDITION - 1;
  bool spreadsheet_ = false;
  char csv_ = 0;  // the delimiter of quoted records (csv_delimiter), or 0
  // For spreadsheet exports: the data's lines read whole so far in the run, which name the
  // line of a record that is refused, and that line.
  long lines_read_ = 0, refused_line_ = 0;
  // The latest record read the long way was a line cut at a record's length, and where
  // the data's reader stood after it: the next record is the rest of that line when the
  // reader has taken nothing since (which a record taken the fast way would have).
  bool line_cut_ = false;
  bool cut_was_rest_ = false;  // that record was itself the rest of a line cut before
  std::size_t cut_refills_ = 0, cut_buffered_ = 0;
};
