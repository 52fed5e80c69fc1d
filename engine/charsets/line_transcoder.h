#pragma once
// Delimited records read the fast way between one pair of character sets: a line at a time
// straight from the read buffer, by a table of the pair made once, the rest of a line the
// table does not give taken the full way (engine/charsets/transcode.h).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/charsets/charset.h"
#include "engine/core/ligne.h"
#include "engine/files/textfile.h"

/// The fast way of reading a delimited record for one pair of sets, its table made once
/// when the job names them: a whole line in one pass, 32 bytes at a time, each character
/// of two bytes of UTF-8 (or byte of a code page) looked up and written in its place; a
/// line with any other character is taken again the full way, which converts that one as
/// transcode does.
class LineTranscoder {
 public:
  /// wide: blocks of the data are read with 32-byte instructions when the processor has
  /// them (tests turn it off to try the other way).
  LineTranscoder(const Charset& from, const Charset& to, bool wide = true);

  /// Takes the line that starts in when it holds no control byte but sep (a byte of ASCII
  /// other than a line end, the end-of-data byte and zero), ends with a line end (LF, or
  /// CR LF) inside in, and comes out as at most max characters (max no more than
  /// LIGNE::limit()) in fewer than max bytes, so that transcode takes it whole and drops
  /// nothing: its text goes into out, where sep stands in that text into cuts, and its
  /// characters not kept as they were are added to replaced. Returns the bytes taken, its
  /// line end included; 0 for any other line, nothing counted and out as it was, for the
  /// plain way to read.
  std::size_t take_line(std::string_view in, LIGNE& out, std::size_t max, char sep,
                        textfile::Reader::Cuts& cuts, long& replaced) const {
    return wide_ ? take_wide(in, out, max, sep, cuts, replaced)
                 : take_narrow(in, out, max, sep, cuts, replaced);
  }
  /// The same for the line that in, a text-mode reader, holds next in its buffer, taken
  /// from it when the fast way takes it; false, nothing taken, when not.
  bool take_line(textfile::Reader& in, LIGNE& out, char sep, textfile::Reader::Cuts& cuts,
                 long& replaced) const {
    return wide_ ? take_wide(in, out, sep, cuts, replaced)
                 : take_narrow(in, out, sep, cuts, replaced);
  }
  /// The fast way alone, for a line every character of which the table gives (no
  /// character set is asked, nor anything but this transcoder's table and text): 0 also
  /// for a line that the full way would take.
  std::size_t take_by_table(std::string_view in, LIGNE& out, std::size_t max, char sep,
                            textfile::Reader::Cuts& cuts, long& replaced) const {
    return wide_ ? take_by_table_wide(in, out, max, sep, cuts, replaced)
                 : take_by_table_narrow(in, out, max, sep, cuts, replaced);
  }
  /// Has the reading thread of in take the lines it reads ahead by table, for lines of
  /// at most LIGNE::limit() characters cut at sep, at most most times: a copy of this
  /// transcoder goes to that thread, whose text is its own. Nothing when the fast way
  /// takes no line cut at sep.
  void take_ahead(textfile::Reader& in, char sep, std::size_t most) const;

 private:
  // A character that pairs_ gives no byte of the printer: what it comes out as, at most
  // kLongest bytes.
  static constexpr std::size_t kLongest = 32;
  struct Other {
    std::size_t taken, made;  // bytes of the data taken, bytes written
    bool replaced;            // not kept as it was written
  };
  bool takes(char sep) const;
  // The fast way with blocks read by 32-byte instructions, and with 16-byte ones.
  std::size_t take_wide(std::string_view in, LIGNE& out, std::size_t max, char sep,
                        textfile::Reader::Cuts& cuts, long& replaced) const;
  bool take_wide(textfile::Reader& in, LIGNE& out, char sep, textfile::Reader::Cuts& cuts,
                 long& replaced) const;
  std::size_t take_narrow(std::string_view in, LIGNE& out, std::size_t max, char sep,
                          textfile::Reader::Cuts& cuts, long& replaced) const;
  bool take_narrow(textfile::Reader& in, LIGNE& out, char sep, textfile::Reader::Cuts& cuts,
                   long& replaced) const;
  template <bool kWide>
  bool take_from(textfile::Reader& in, LIGNE& out, char sep, textfile::Reader::Cuts& cuts,
                 long& replaced) const;
  std::size_t take_by_table_wide(std::string_view in, LIGNE& out, std::size_t max, char sep,
                                 textfile::Reader::Cuts& cuts, long& replaced) const;
  std::size_t take_by_table_narrow(std::string_view in, LIGNE& out, std::size_t max, char sep,
                                   textfile::Reader::Cuts& cuts, long& replaced) const;
  // kFull: a line the fast way leaves goes on to the full way (else it is left).
  template <bool kWide, bool kFull = true>
  std::size_t take_from(std::string_view in, LIGNE& out, std::size_t max, char sep,
                        textfile::Reader::Cuts& cuts, long& replaced) const;
  template <unsigned kStep, bool kSepPrintable, bool kWide, bool kFull>
  std::size_t take_from(std::string_view in, LIGNE& out, std::size_t max, char sep,
                        textfile::Reader::Cuts& cuts, long& replaced) const;
  // The full way, for a line the fast way leaves, in each kind of block.
  template <unsigned kStep, bool kSepPrintable, bool kWide>
  std::size_t take_again(std::string_view in, LIGNE& out, std::size_t max, char sep,
                         textfile::Reader::Cuts& cuts, long& replaced) const;
  template <unsigned kStep, bool kSepPrintable>
  std::size_t take_again_narrow(std::string_view in, LIGNE& out, std::size_t max, char sep,
                                textfile::Reader::Cuts& cuts, long& replaced) const;
  template <unsigned kStep, bool kSepPrintable>
  std::size_t take_again_wide(std::string_view in, LIGNE& out, std::size_t max, char sep,
                              textfile::Reader::Cuts& cuts, long& replaced) const;
  // How a line is scanned: the fast way, which leaves what it does not take on the way to
  // the others; in place; in a copy of what is in, for a line near its end.
  enum class Pass { fast, in_place, in_copy };
  template <unsigned kStep, bool kSepPrintable, Pass kPass, bool kWide>
  std::size_t scan(const unsigned char* begin, std::size_t n, LIGNE& out, std::size_t max, char sep,
                   textfile::Reader::Cuts& cuts, long& replaced) const;
  Other other_character(uint16_t entry, const unsigned char* p, const unsigned char* end,
                        char* out) const;
  // What a line taken so far holds besides its bytes: the characters replaced, and the
  // characters less the bytes, which makes the bytes at which it is too long for a record
  // fewer than max when characters have come out as no byte at all.
  struct Tally {
    explicit Tally(std::size_t most_bytes) : max(most_bytes), too_long(most_bytes) {}
    void add(const Other& c) {
      lost += c.replaced;
      fewer += 1 - static_cast<std::ptrdiff_t>(c.made);
      const auto m = static_cast<std::ptrdiff_t>(max);
      too_long = fewer < 1 ? max : fewer > m ? 0 : static_cast<std::size_t>(m + 1 - fewer);
    }
    std::size_t max, too_long;
    long lost = 0;
    std::ptrdiff_t fewer = 0;
  };

  const Charset& from_;
  const Charset& to_;
  // The line being taken, until it is, with room for the blocks written past its end.
  mutable char text_[LIGNE::capacity + 5 * LIGNE::kBlock] = {};
  mutable int taken_sep_ = -1;  // the latest delimiter found fit for the fast way
  bool wide_;                   // blocks are read with 32-byte instructions
  bool usable_;                 // both sets keep ASCII as it is, and the data has its own tables
  unsigned step_;               // the bytes of the data that a character found in pairs_ takes
  // What each character of two bytes of UTF-8 becomes, by its two bytes (the first in the
  // low byte); for a code page, what its bytes become, by the byte and the next.
  std::vector<uint16_t> pairs_;
};
