#pragma once
// Delimited records read as spreadsheet programs export them: a field in double quotes
// may hold the delimiter, line ends and doubled quotes (one quote each); the quotes are
// not part of the text. Unquoted fields are read as in any delimited file. Records are
// read and split 16 bytes at a time, unless set_fast_records(false) sends them through
// the plain walk over their bytes, which the fast way must match exactly.
#include <cstddef>
#include <cstdint>

#include "engine/core/ligne.h"
#include "engine/job/job.h"
#include "engine/job/options.h"

/// The delimiter of a job that reads spreadsheet exports; 0 when the job reads its
/// delimited records the plain way (the option is off, or there is no delimiter).
inline char csv_delimiter() {
  if (!job_options.csv || !delimiteur || delimiteur->empty()) return 0;
  return (*delimiteur)[0];
}

/// Where the lines of the data come from: reads the next one into a line buffer without its
/// line end, setting cut when the line goes on in the next read; false at the end.
using LineSource = bool (*)(LIGNE& into, bool& cut);

/// What read_rest_of_csv_record read.
enum class RestOfRecord {
  none,       ///< nothing: the quotes were surely closed at the end of the first line
  read,       ///< the lines after the first, or the rest of a long one, all of it kept
  cut_short,  ///< those, but some of it (a blank for a line end too) found no room in mes
};
/// A record is read into mes without its line end, its first line as any line, then the
/// data's lines after it joined while a quoted field is open, each line end inside the
/// quotes becoming one blank; what does not fit mes is read and dropped up to the
/// record's end. This reads those after the first (cut when that one goes on in the
/// next read).
RestOfRecord read_rest_of_csv_record(LIGNE& mes, char d, LineSource next_line, bool cut);

/// Splits the record in mes at each d outside quotes into fields[1] ... fields[stores],
/// quotes taken away; fields beyond stores are ignored. Returns the number of fields
/// stored; the stores after them are left as they were. When control is given, it tells
/// whether mes holds any control byte (the delimiter too), which the split finds on its
/// way through the record.
int split_csv_record(const LIGNE& mes, char d, LIGNE* fields, int stores, bool* control = nullptr);

/// Whether a field of the record in mes beyond the stores'th holds text (a byte of its own,
/// once the quotes are taken away): what split_csv_record ignores and no label can show.
/// An empty field there (after a closing delimiter, or a quoted "") drops nothing. The
/// plain walk over the record, for one that filled every store.
bool csv_text_past(const LIGNE& mes, char d, int stores);

/// Calls piece(k, pos, len) for each piece of mes (bytes pos to pos + len) that goes into
/// field k (from 1) when split_csv_record splits it: the split's own walk.
void for_each_csv_piece(const LIGNE& mes, char d,
                        void (*piece)(int k, std::size_t pos, std::size_t len));

/// Where the fields of a record lie in it: field k (from 1) is its bytes starts[k - 1] to
/// ends[k - 1], for the count fields it has.
struct CsvCuts {
  uint16_t* starts;
  uint16_t* ends;
  std::size_t count = 0;
  bool closed = false;  ///< its last field was cut too, and it leaves no quotes open
};
/// The cuts of the record in mes when it holds no control byte (the delimiter neither)
/// and each of its fields up to the stores'th is its text in one piece (unquoted, or in
/// quotes that close right before its delimiter or the record's end): the fields
/// split_csv_record would store, as they lie. False for any other record. no_control:
/// the caller knows mes holds no control byte. A record's first line that is cut closed
/// is the whole record.
bool cut_csv_record(const LIGNE& mes, char d, int stores, CsvCuts& cuts, bool no_control = false);
/// csv_text_past for a record that cut_csv_record cut (it returned true), looking only at
/// what lies past the fields it cut: they go up to the stores'th when the record has more.
bool csv_text_past(const LIGNE& mes, char d, const CsvCuts& cuts);
