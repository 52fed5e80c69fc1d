#pragma once
// Where the label text comes from: the screen, delimited records or fixed-length
// records cut by a layout file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/textfile.h"
#include "engine/records/fast_records.h"

/// What open_input found.
enum class InputKind {
  screen,        ///< "ECRAN" (or an empty name): labels typed at the screen
  delimited,     ///< a data file of delimited records; the caller must get delimiteur
  fixed,         ///< a data file of fixed-length records, its layout loaded
  not_opened,    ///< the data file could not be opened; the caller reports it
  too_wide,      ///< tavuunx: a layout width above 253; the caller reports kLayoutTooWide and ends
  empty_layout,  ///< the layout gives no field of any width: the records are taken as
                 ///< delimited, as with a layout that cannot be read (the caller must get
                 ///< delimiteur), but a batch run refuses it rather than print nothing
};

/// tavuunx's report of a layout width above 253.
constexpr const char* kLayoutTooWide = "Augmenter MAX_RECLEN et recompiler";

/// Selects the job's input from its name and the layout file path (or none). A data file
/// must be a regular file: a pipe or a device is not_opened.
InputKind open_input(std::string_view name, const std::optional<std::string>& layout);
/// Why the latest open_input gave not_opened, in words: the data is no regular file, or
/// else the system's text for err.
std::string input_failure_reason(int err);
/// Reads the layout line from an open layout file into lc and nbrechamp; false when
/// tavuunx finds a width too large.
bool load_layout(textfile::Reader& layout);
/// Reads the next record of the data file into the job state and sets res; first is
/// true for the first record of a run (the displacement is skipped then).
void read_record(bool first);
/// Splits the delimited record in mes into champ[1], champ[2], ...; the stores of fields
/// the record does not have are emptied.
void split_record();
/// The stores champ[1..n] hold the latest record's fields and no control byte (a
/// delimited record's line had none but its delimiters, a fixed record's first n fields
/// none), so cleaning them is only a trim. 0 when the record went the plain way.
std::size_t plain_fields();
/// A record whose line holds no control byte but its delimiters, as read: field k
/// (from 1) is text[ends[k - 2] + 1 .. ends[k - 1]) (from 0 for the first field), for the
/// count fields it has; the stores after them are empty. A spreadsheet record with no
/// control byte whose fields lie whole in it (cut_csv_record) has starts: field k is
/// text[starts[k - 1] .. ends[k - 1]).
struct RecordCuts {
  const char* text;
  const uint16_t* ends;
  std::size_t count;
  const uint16_t* starts = nullptr;
};
/// The latest record, when it came the fast way and no split has taken it into the
/// stores yet (null otherwise): a run may place its fields straight from its text, and
/// leaves split_record to the next read or to the end of the run.
const RecordCuts* unsplit_record();
/// The latest fixed-length record's first fields as they lie in the read buffer, the
/// bytes their stores hold (with no control byte): field k (1 to count) is
/// text[ends[k - 1] .. ends[k]). A run may take them from there rather than from the
/// stores it has just filled.
struct FixedFields {
  const char* text = nullptr;
  const std::size_t* ends = nullptr;
  std::size_t count = 0;
  std::string_view field(std::size_t k) const {
    return {text + ends[k - 1], ends[k] - ends[k - 1]};
  }
};
/// Those of the record just read; none once the read buffer has taken new data since,
/// or when it was read the plain way.
FixedFields fixed_fields();
/// On: for a run that places the fields fixed_fields gives from there, the stores take
/// those fields only when they must (before the read buffer may take new data, or the
/// plain way reads over them), each field of trimmed (bit k for field k) trimmed as the
/// run's cleaning trims it (windowed: by the windowed program's rules) once the run has
/// placed the record (fixed_record_placed). Off: the stores take what they owe now, and
/// each record's fields as it is read. A run turns it off before it ends.
void owe_fixed_fields(bool on, uint64_t trimmed = 0, bool windowed = false);
/// The run has placed the record just read, cleaning the fields owe_fixed_fields named.
void fixed_record_placed();
