#pragma once
// Where the label text comes from: the screen, delimited records or fixed-length
// records cut by a layout file (whose records job_records then reads: record_reader.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/textfile.h"
#include "engine/records/fast_records.h"
#include "engine/records/record_reader.h"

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
