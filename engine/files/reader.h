#pragma once
// A file read as the old programs read it, through a buffer: in text mode CR LF is one
// line end (a line feed alone is one too) and a byte 26 ends the data. A file of more
// than a buffer is read ahead from a second thread (ReadAhead), which also finds the
// plain lines of each buffer, or has the run's LineTaker take them, and maps its control
// bytes: what it found is the LineIndex's, which the reader asks before it scans a line
// itself. The reader keeps the bytes and where it stands in them.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ligne.h"
#include "engine/files/file_id.h"
#include "engine/files/line_index.h"
#include "engine/files/mode.h"

namespace textfile {

class LineTaker;
class ReadAhead;

/// A file open for reading, buffered.
class Reader {
 public:
  /// Opens path for reading (and for writing too when writable, as "r+" does); null on failure.
  static std::unique_ptr<Reader> open(const std::string& path, Mode mode, bool writable = false);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  /// Reads as fgets does: at most max characters, up to and including a line end. The
  /// text kept ends at its first zero byte. Returns how many characters were read, zero
  /// bytes and the line end included: 0 when nothing could be read.
  std::size_t read_line(LIGNE& out, std::size_t max);
  /// The same into a string of at most max characters.
  bool read_line(std::string& out, std::size_t max);
  /// The same into a buffer of at least max bytes, the text not ended, zero bytes kept;
  /// returns how many were read, 0 at the end.
  std::size_t read_line(char* line, std::size_t max);
  /// Where a plain line holds its separators (line_index.h).
  using Cuts = textfile::Cuts;
  /// The fast way of read_line for a text-mode line that holds no control byte but sep
  /// (neither a line end nor the end-of-data byte) and ends with a line end within the
  /// buffer and max characters: the line goes into out without its line end, where sep
  /// stands goes into cuts, and the line end is taken. False, nothing taken, for any other
  /// line: read_line then takes it the plain way.
  bool take_plain_line(LIGNE& out, std::size_t max, char sep, Cuts& cuts) {
    // Inline for the line the reading thread found where the reader stands, for the same
    // max, sep and most: most lines of a big file.
    if (index_.next_found_at(pos_, {max, sep, cuts.most})) {
      const plain::Line& line = index_.pass_found(cuts);
      out.assign_padded(std::string_view(reinterpret_cast<const char*>(buf_ + pos_), line.end));
      pos_ += line.taken;
      return true;
    }
    return take_line_scanned(out, max, sep, cuts);
  }
  /// Has taker take the lines of every buffer this text-mode reader reads ahead from now
  /// on (engine/files/line_taker.h), for take_taken_line; the first call alone counts,
  /// and only before reading ahead has started. A null taker asks for none.
  void take_lines_with(std::unique_ptr<LineTaker> taker);
  /// Whether take_lines_with was called.
  bool asked_for_taker() const { return index_.asked_for_taker(); }
  /// The line where the reader stands, as the reading thread's taker took it, when it
  /// did, for the same max, sep and cuts.most: its text goes into out, its cuts into cuts,
  /// the taker's note is added to note, and the line is taken. False, nothing taken,
  /// when it did not.
  bool take_taken_line(LIGNE& out, std::size_t max, char sep, Cuts& cuts, long& note) {
    // Inline for the next line taken, where the reader stands: most lines of a big file.
    if (index_.next_taken_at(pos_, {max, sep, cuts.most})) {
      pos_ += index_.pass_taken(out, cuts, note);
      return true;
    }
    return taken_line_further(out, max, sep, cuts, note);
  }
  /// The bytes of the line that take_taken_line took last, as the data holds them (its line
  /// end included): only right after it took one.
  std::string_view last_taken_line() const {
    const LineIndex::Span line = index_.last_taken();
    return {reinterpret_cast<const char*>(buf_ + line.at), line.bytes};
  }
  /// In text mode, the bytes read ahead and not yet taken, as the file holds them (a line
  /// end still CR LF, an end-of-data byte not yet seen for one), for a caller that scans
  /// them where they lie and then takes what it used with skip; empty in binary mode.
  std::string_view buffered_text() const {
    if (mode_ != Mode::text) return {};
    return {reinterpret_cast<const char*>(buf_ + pos_), len_ - pos_};
  }
  /// The next bytes of the data, in either mode, as many of the first n as the buffer
  /// holds (filled first when empty) before its first control byte (below 32, or 127):
  /// bytes that every mode reads as they lie. Nothing is taken; take(k) then takes k of
  /// them. The view is followed by LIGNE::kReadAhead bytes that may be read (the buffer's
  /// slack), and lasts until the buffer is next filled (refills() tells).
  std::string_view plain_ahead(std::size_t n) {
    // Inline for a buffer read ahead, which comes with its control bytes mapped (a
    // carriage return carried in front of it is one): every record of a big file.
    if (index_.maps(pos_) && pos_ < len_)
      return {reinterpret_cast<const char*>(buf_ + pos_),
              std::min({n, len_ - pos_, index_.plain_from(pos_)})};
    return plain_ahead_scanned(n);
  }
  /// The bytes of data in the buffer not yet taken: reads of no more leave it as it is.
  std::size_t bytes_buffered() const { return len_ - pos_; }
  /// How many times the buffer has taken new data: a view of it lasts while this stays.
  std::size_t refills() const { return refills_; }
  /// Takes the first n bytes of buffered_text() or plain_ahead(), which a caller has used
  /// where they lie.
  void take(std::size_t n) { pos_ += std::min(n, len_ - pos_); }
  /// Passes over prefix when the data goes on with it; false, nothing taken, when not.
  bool skip(std::string_view prefix);
  /// Takes the line end that comes next, if one does (CR LF too, in text mode): after a
  /// line read to its limit, it tells that the line was whole. True when it took one.
  bool take_line_end() {
    // Inline when the line end lies whole in the buffer: the end of most records.
    if (pos_ + 1 < len_) {
      if (buf_[pos_] == '\n') {
        ++pos_;
        return true;
      }
      if (mode_ == Mode::binary || buf_[pos_] != '\r' || buf_[pos_ + 1] != '\n') return false;
      pos_ += 2;
      return true;
    }
    return take_line_end_at_edge();
  }
  /// Reads as fread does: up to n bytes; returns how many were read.
  std::size_t read(char* buf, std::size_t n);
  /// Goes back to the first byte; false when the file cannot be positioned.
  bool rewind();
  /// True when a read failed since the file was opened or last rewound: what was read
  /// ended early, not at the end of the file, and must not be taken for the whole.
  bool failed() const { return failed_; }
  /// Whether a second thread reads the file ahead now (tests).
  bool reads_ahead() const { return ahead_ != nullptr; }
  /// The identity of the open file (none unless it is a regular file).
  std::optional<FileId> id() const;

 private:
  Reader(int fd, Mode mode, bool writable);
  int get();  ///< next byte of data, or -1 at its end
  std::size_t line_into(char* line, std::size_t max);
  bool fill();
  bool may_read_ahead() const;
  bool fill_ahead(bool carry_cr);
  bool take_line_scanned(LIGNE& out, std::size_t max, char sep, Cuts& cuts);
  std::string_view plain_ahead_scanned(std::size_t n);
  bool take_line_end_at_edge();
  bool taken_line_further(LIGNE& out, std::size_t max, char sep, Cuts& cuts, long& note);

  int fd_;
  Mode mode_;
  bool writable_;
  bool ended_ = false;   ///< end of file, a read error, or the byte 26 in text mode
  bool failed_ = false;  ///< a read error ended the data
  static constexpr std::size_t kSize = 1 << 16;
  // Slack after the data, so that a scan may load two whole blocks at its last bytes.
  static constexpr std::size_t kSlack = 32;
  static_assert(kSlack >= LIGNE::kReadAhead, "plain_ahead promises a read-ahead's slack");
  std::size_t pos_ = 0, len_ = 0;
  std::size_t refills_ = 0;
  // Left as it comes: zeroing it would cost more than reading a small file. What a
  // read leaves in it is followed by kSlack zeros, the only bytes past the data that a
  // scan reads.
  unsigned char own_[kSize + kSlack];
  unsigned char* buf_ = own_;  // own_, or the read-ahead's buffer
  // Declared before ahead_, whose thread uses its taker: it goes after that thread has
  // ended.
  LineIndex index_;
  // A file of more than a buffer is read ahead from a second thread (ReadAhead), which
  // also finds the plain lines of each buffer for take_plain_line (or has the taker take
  // them) and its control bytes for plain_ahead.
  std::unique_ptr<ReadAhead> ahead_;
  bool full_read_ = false;  // the last read filled the buffer
};

/// Tests: false reads every file on the calling thread, a buffer at a time as it is
/// needed; true, the default, reads a big input ahead from a second thread.
void set_read_ahead(bool on);
/// When the reading thread of a reader that has a LineTaker takes the lines of a buffer
/// it reads ahead: when the run has enough buffers before it (what programs do), and for
/// tests, of every buffer or of every other one, whether or not the run is about to
/// wait for it.
enum class TakeLines { when_ahead, every, every_other };
/// Tests: how reading threads started from now on take lines.
void take_lines(TakeLines when);

}  // namespace textfile
