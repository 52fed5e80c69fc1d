#pragma once
// The encoding of a job: what its data file and the texts typed at the screen are written
// in, and what its printer takes. "octets", the default, takes bytes as they come, as the
// old programs did. With any other encoding each record is brought into the printer's
// encoding once, as it is read, so the layout counts characters where it counted bytes;
// only a printer taking UTF-8 has characters of more than one byte, and append_columns is
// where the layout counts them.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/charsets/charset.h"
#include "engine/core/ligne.h"
#include "engine/files/textfile.h"

/// The job's encoding as it was named ("utf8:cp850"); empty for octets.
extern std::string codage;

namespace encoding_detail {
extern bool active;           ///< set_codage named something else than octets
extern long latest_replaced;  ///< characters replaced in the latest line read
}  // namespace encoding_detail

/// Names the job's encoding: "DONNEES" or "DONNEES:IMPRIMANTE", each octets, utf8, cp437,
/// cp850, latin1, latin9, cp1252 or a name iconv knows (the printer's the same as the
/// data's when not given); empty is octets. False, with the message in why, when a name
/// is unknown or unusable (octets beside another name, an encoding that moves ASCII's line
/// ends or blank, a printer encoding of several bytes other than UTF-8); the job then
/// keeps the encoding it had.
bool set_codage(std::string_view named, std::string& why);

/// True when the job converts: every record read goes through the functions below.
inline bool codage_active() {
  return encoding_detail::active;
}
/// True when the printer takes characters of more than one byte (UTF-8).
bool printer_multibyte();

/// The first record of a run is about to be read: a UTF-8 byte-order mark at the start of
/// the data is passed over.
void start_encoded_reading(textfile::Reader& in);
/// Reads the next delimited record into out, in the printer's encoding, without its line
/// end: a line of up to LIGNE::limit() characters is one record, the rest of a longer one
/// the next (cut, when given, tells which). False at the end of the data.
bool read_encoded_line(textfile::Reader& in, LIGNE& out, bool* cut = nullptr);
/// The fast way of read_encoded_line for a text-mode reader, straight from its buffer: a
/// line that holds no control byte but sep, ends with its line end within what the reader
/// holds, and fits a record whole with room for its closing delimiter goes into out,
/// where sep stands into cuts (as Reader::take_plain_line does for bytes), and its line
/// end is taken. False, nothing taken nor counted and out as it was, for any other line
/// (and while the rest of a longer line is still to be read): read_encoded_line reads it.
bool take_plain_encoded_line(textfile::Reader& in, LIGNE& out, char sep,
                             textfile::Reader::Cuts& cuts);
/// How many characters the latest line that read_encoded_line or take_plain_encoded_line
/// read had replaced.
inline long latest_line_replaced() {
  return encoding_detail::latest_replaced;
}
/// How many bytes sep the latest line held as the data had it (every data encoding keeps
/// ASCII bytes as they are: more of them in the line in the printer's encoding are
/// replaced characters that came out as sep).
std::size_t latest_line_count(char sep);
/// True when field k (from 1) of the latest line as the data held it, cut at sep, holds no
/// byte: a field left empty in the printer's encoding then lost no character on the way.
bool latest_line_field_empty(char sep, std::size_t k);
/// Notes where they stand in its text (engine/replacements.h), while its bytes are still
/// where it was read from: before anything more is read.
void mark_latest_line();
/// A field cut by a record layout, raw bytes of the data, into a store in the printer's
/// encoding; the text ends at its first zero byte.
void recode_field(std::string_view raw, LIGNE& store);
/// The texts of screen labels (the field stores, in the data's encoding), cleaned by the
/// edition's rule and brought into the printer's encoding, for one run.
LIGNE* printable_screen_texts(bool windowed);

/// A run starts: no character replaced yet.
void start_codage_run();
/// Characters of the latest run's labels that the printer got otherwise than written:
/// missing from its encoding (given plain, or "?"), or not valid in the data's ("?"). Each
/// copy of a label counts; a field no label prints, or the header, does not
/// (engine/replacements.h).
long codage_remplaces();

/// Appends to line the characters of text (UTF-8) that take at most columns columns on
/// paper, whole characters only and within the line's limit; returns the bytes appended
/// that take no column (all but the first of each character's, and accents that follow
/// their letter).
std::size_t append_columns(LIGNE& line, const LIGNE& text, std::size_t columns);

/// A text typed at the screen (code page 437 inside the programs) in the data's encoding.
std::string screen_to_data(std::string_view typed);
/// A text of the data's encoding as the screen shows it (code page 437).
std::string data_to_screen(std::string_view text);
/// A text of the printer's encoding (a printed line) as the screen shows it.
std::string printer_to_screen(std::string_view text);

/// While one lives, the records read keep the data's own encoding instead of taking the
/// printer's (bytes that are no character of it still become "?"), and count no character
/// replaced: the header is read so, since its names are compared with names written in the
/// data's encoding, which the printer's may lack (Greek, for a code page 850 printer).
class DataEncodingReading {
 public:
  DataEncodingReading();
  ~DataEncodingReading();
  DataEncodingReading(const DataEncodingReading&) = delete;
  DataEncodingReading& operator=(const DataEncodingReading&) = delete;
};

/// The characters of a name written in the data's encoding, their letter case folded
/// (letter_case.h): two names are the same name when these are equal. With octets, a name
/// that reads as UTF-8 is taken as UTF-8, any other as bytes, of which only the ASCII
/// letters fold. A byte that is no character stays apart from every character.
std::u32string folded_name(std::string_view name);

/// While one lives, a job that converts has a printer of UTF-8, whatever printer it names:
/// pages are drawn in the data's own characters, which no printer's code page limits.
class PrinterTakesUtf8 {
 public:
  PrinterTakesUtf8();
  ~PrinterTakesUtf8();
  PrinterTakesUtf8(const PrinterTakesUtf8&) = delete;
  PrinterTakesUtf8& operator=(const PrinterTakesUtf8&) = delete;

 private:
  std::unique_ptr<Charset> named_;  // the printer the job names, back when this goes
};

/// Back to octets, with nothing read or counted and none named on the command line.
void reset_codage();
