#pragma once
// What differs between the terminal program and the windowed program reaches the
// engine as one value, chosen once at start.

/// The limits, texts and behaviours of one of the two programs.
struct Edition {
  bool windowed;                    ///< false: tavuunx, true: tavu
  int ligne_max;                    ///< characters a LIGNE holds: 254 or 299
  int field_stores;                 ///< usable field numbers 1..field_stores: 29 or 39
  int attr_count;                   ///< attribute numbers 0..attr_count-1: 50 or 99
  int layout_widths;                ///< entries of lc, lc[0] included: 50 or 200
  bool fixed_binary;                ///< fixed-length data files read in binary mode
  bool check_layout_width;          ///< a field width above 253 stops the program
  const char* count_message;        ///< printf pattern of the labels-printed count
  const char* formats_full;         ///< refusal when the format table is full (%2d)
  const char* formats_question;     ///< the question between rewrite and append
  const char* formats_write_error;  ///< the formats file could not be rewritten
  const char* format_report;        ///< a ";" missing on a formats file line (printf, one %d)
  bool format_report_on_stderr;     ///< that report goes to standard error, not the screen
  bool format_report_search_codes;  ///< its %d is the search's own number, not the line's
  const char* alloc_failure;        ///< a decoded control string got no storage; null: silent
  const char* output_is_job_file;   ///< refusal of an output that is a file the job reads
  /// A new format always goes to the program's own formats file (own_format_name) when
  /// the formats were read from another one, even one the user may write.
  bool new_formats_to_own_file;
};

/// The terminal program's values.
extern const Edition terminal_edition;
/// The windowed program's values.
extern const Edition windowed_edition;

namespace edition_detail {
/// The edition in force; only set_edition changes it.
extern const Edition* current;
}  // namespace edition_detail

/// The edition in force; the terminal one until set_edition is called. Inline, since
/// every append to a line buffer asks it for the limit.
inline const Edition& edition() {
  return *edition_detail::current;
}
/// Chooses the edition; called once by each program's main, and by tests.
void set_edition(const Edition& e);
