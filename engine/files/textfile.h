#pragma once
// The programs read and write their files as DOS text files on every system, so that
// files stay interchangeable with the old programs and a printer gets the line ends it
// needs: reading turns CR LF into one line end and stops at a byte 26, writing turns every
// line feed into CR LF. Every file the engine touches goes through here, which is also
// where tests make the Nth operation fail.
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ligne.h"
#include "engine/files/plain_line.h"

namespace textfile {

class BackgroundWrite;
class LineTaker;
class ReadAhead;

/// Text mode translates line ends and knows the end-of-data byte; binary mode does not.
enum class Mode { text, binary };

/// Which file a name stands for: its device and inode, so that links and other spellings
/// of one file are the same file. A file still to be made is named by its folder's device
/// and inode and its name in that folder.
struct FileId {
  dev_t dev;
  ino_t ino;
  std::string name;  ///< empty for a file that exists
  bool operator==(const FileId&) const = default;
};
/// The identity of the regular file path names, or of the one it would create; none for
/// a device, a pipe or anything else that writing does not empty, or a path past reach.
std::optional<FileId> file_id(const std::string& path);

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
  /// Where a plain line holds its separators: positions in the line, the first `most`.
  struct Cuts {
    uint16_t* at;
    std::size_t most;
    std::size_t count = 0;
  };
  /// The fast way of read_line for a text-mode line that holds no control byte but sep
  /// (neither a line end nor the end-of-data byte) and ends with a line end within the
  /// buffer and max characters: the line goes into out without its line end, where sep
  /// stands goes into cuts, and the line end is taken. False, nothing taken, for any other
  /// line: read_line then takes it the plain way.
  bool take_plain_line(LIGNE& out, std::size_t max, char sep, Cuts& cuts) {
    // Inline for the line the reading thread found where the reader stands, for the same
    // max, sep and most: most lines of a big file.
    if (found_usable_ && found_next_ < found_->lines.size()) {
      const plain::FoundLines::Found& f = found_->lines[found_next_];
      if (f.start + found_base_ == pos_ && *scan_ == plain::Scan{max, sep, cuts.most}) {
        ++found_next_;
        copy_cuts(found_->cuts.data() + f.cut_at, f.line.count, cuts);
        cuts.count = f.line.count;
        out.assign_padded(std::string_view(reinterpret_cast<const char*>(buf_ + pos_), f.line.end));
        pos_ += f.line.taken;
        return true;
      }
    }
    return take_line_scanned(out, max, sep, cuts);
  }
  /// Has taker take the lines of every buffer this text-mode reader reads ahead from now
  /// on (engine/line_taker.h), for take_taken_line; the first call alone counts, and only
  /// before reading ahead has started. A null taker asks for none.
  void take_lines_with(std::unique_ptr<LineTaker> taker);
  /// Whether take_lines_with was called.
  bool asked_for_taker() const { return taker_asked_; }
  /// The line where the reader stands, as the reading thread's taker took it, when it
  /// did, for the same max, sep and cuts.most: its text goes into out, its cuts into cuts,
  /// the taker's note is added to note, and the line is taken. False, nothing taken,
  /// when it did not.
  bool take_taken_line(LIGNE& out, std::size_t max, char sep, Cuts& cuts, long& note) {
    // Inline for the next line taken, where the reader stands: most lines of a big file.
    if (found_ && taken_next_ < found_->taken.size()) {
      const plain::FoundLines::Taken& t = found_->taken[taken_next_];
      if (t.start + found_base_ == pos_ && taker_scan_ == plain::Scan{max, sep, cuts.most}) {
        take_taken(t, out, cuts, note);
        return true;
      }
    }
    return taken_line_further(out, max, sep, cuts, note);
  }
  /// The bytes of the line that take_taken_line took last, as the data holds them (its line
  /// end included): only right after it took one.
  std::string_view last_taken_line() const {
    const plain::FoundLines::Taken& t = found_->taken[taken_next_ - 1];
    return {reinterpret_cast<const char*>(buf_ + found_base_ + t.start), t.bytes};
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
    if (found_ && pos_ >= found_base_ && pos_ < len_)
      return {reinterpret_cast<const char*>(buf_ + pos_),
              std::min({n, len_ - pos_, found_->plain_from(pos_ - found_base_)})};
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
  bool take_found_line(std::size_t max, char sep, const Cuts& cuts, plain::Line& line);
  bool take_line_scanned(LIGNE& out, std::size_t max, char sep, Cuts& cuts);
  std::string_view plain_ahead_scanned(std::size_t n);
  bool take_line_end_at_edge();
  bool taken_line_further(LIGNE& out, std::size_t max, char sep, Cuts& cuts, long& note);
  void take_taken(const plain::FoundLines::Taken& t, LIGNE& out, Cuts& cuts, long& note) {
    ++taken_next_;
    copy_cuts(found_->cuts.data() + t.cut_at, t.count, cuts);
    cuts.count = t.count;
    out.assign_padded(std::string_view(found_->text.data() + t.text_at, t.size));
    note += t.note;
    pos_ += t.bytes;
  }
  // A few cuts a line, copied a block at a time (the found cuts end with a block of
  // slack): a call to copy them would cost more.
  static void copy_cuts(const uint16_t* from, std::size_t count, const Cuts& cuts) {
    constexpr std::size_t block = plain::FoundLines::kCutBlock;
    if (count <= block && cuts.most >= block)
      std::memcpy(cuts.at, from, block * sizeof *from);
    else
      std::copy_n(from, count, cuts.at);
  }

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
  // Declared before ahead_, whose thread uses it: it goes after that thread has ended.
  std::unique_ptr<LineTaker> taker_;
  bool taker_asked_ = false;
  plain::Scan taker_scan_{};  // what taker_ takes lines for
  // A file of more than a buffer is read ahead from a second thread (ReadAhead), which
  // also finds the plain lines of each buffer for take_plain_line (or has taker_ take
  // them) and its control bytes for plain_ahead.
  std::unique_ptr<ReadAhead> ahead_;
  bool full_read_ = false;                    // the last read filled the buffer
  std::optional<plain::Scan> scan_;           // what take_plain_line was first asked
  const plain::FoundLines* found_ = nullptr;  // of the buffer read ahead
  std::size_t found_base_ = 0;                // where its data starts in buf_
  std::size_t found_next_ = 0;                // the first of its lines not yet passed
  std::size_t taken_next_ = 0;                // the same of the lines its taker took
  bool found_usable_ = false;                 // found_ for scan_, which the run asks
};

/// A file or device open for writing, emptied first, buffered.
class Writer {
 public:
  /// Opens path for writing, creating or emptying it; null on failure, errno set.
  static std::unique_ptr<Writer> create(const std::string& path, Mode mode);
  /// Writes to fd, which the writer then owns. finish, when given, runs once fd is closed
  /// (at close or when the writer goes) and returns 0, or the errno that fails the close.
  /// stop, when given, is what abandon does to whatever reads fd before fd is closed.
  static std::unique_ptr<Writer> adopt(int fd, Mode mode, std::function<int()> finish = {},
                                       std::function<void()> stop = {});
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Writes s (each line feed as CR LF in text mode); false once anything has failed.
  bool write(std::string_view s);
  /// Writes s, then a line end (CR LF in text mode); false once anything has failed.
  bool write_line(std::string_view s);
  /// The same for a line the caller knows holds no line feed: nothing is searched.
  bool write_plain_line(std::string_view s);
  /// Writes s as it is, line ends included, with no line feed turned into anything.
  bool write_bytes(std::string_view s);
  /// What ends a line in this writer's mode.
  std::string_view line_end() const { return mode_ == Mode::text ? "\r\n" : "\n"; }
  /// Flushes and closes; false when anything written was lost. errno tells why.
  bool close();
  /// Ends an output that cannot be finished: a file keeps what was written to it, while
  /// a reader with a stop (the print spooler) is stopped before it sees the end of its
  /// input, what is held for it dropped, so that it takes nothing for a whole job.
  void abandon();
  /// True when the output is a file that no longer has a name (removed while written):
  /// what reached it is lost once it is closed.
  bool unlinked() const;
  /// The errno of the first failure, 0 when none.
  int error() const { return error_; }

 private:
  friend class Replacement;
  Writer(int fd, Mode mode);
  /// Writes everything held so far; true when all of it reached the file.
  bool flush();
  /// Sends the full buffer on its way (in the background once the first kBuffersAlone
  /// have filled) and starts an empty one.
  bool make_room();
  bool fail(int err);
  int finish();

  // Large: the kernel takes big writes into a file at less cost per byte, which shows in
  // the printed output of a big job (a tenth of its time at a million labels). Half a
  // MiB does as well as more, and the second one a big output adds keeps a big job's
  // memory within a MiB of a small one's.
  static constexpr std::size_t kSize = 1 << 19;
  // The first buffers of an output (8 MiB) are written as they fill, as cat writes them:
  // for an output of a few MiB, handing each buffer to another processor costs more than
  // writing it while the next fills saves. A bigger one then starts the second thread.
  static constexpr int kBuffersAlone = 16;
  int buffers_alone_ = 0;
  int fd_;
  Mode mode_;
  std::function<int()> finish_;
  std::function<void()> stop_;
  int error_ = 0;
  std::size_t len_ = 0;
  std::unique_ptr<char[]> filling_, sending_;
  char* buf_;  // filling_'s bytes
  std::unique_ptr<BackgroundWrite> background_;
};

/// An exclusive advisory lock on a file that several programs rewrite, held on a lock file
/// beside it (its name and ".lock"). The lock file is never renamed or removed, so every
/// program locks the same one; the system drops the lock when its holder ends, however it
/// ends, so a crash never leaves the file locked.
class Lock {
 public:
  /// Opens (creating it when needed) the lock file of path; null when it cannot be
  /// opened (errno set). The lock is not taken yet.
  static std::unique_ptr<Lock> open(const std::string& path);
  /// Releases the lock.
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  /// Waits until this program holds the lock; false when it cannot be had (errno set).
  bool acquire();

 private:
  explicit Lock(int fd) : fd_(fd) {}
  int fd_;
};

/// Rewrites a file whole or not at all: the text goes to a new file beside it, which
/// takes the old file's owner, group and permissions (as far as this program may give
/// them) and is renamed over it by commit. Until then, and whenever anything fails, the
/// old file stays exactly as it was. A device, pipe or socket is not a file that can be
/// replaced: it is written in place.
class Replacement {
 public:
  /// Starts the rewrite of path; null when the new file cannot be made (errno set). With
  /// the Lock of path held, no other rewrite of it can be under way: the new files that
  /// rewrites killed on the way left beside it are removed first.
  static std::unique_ptr<Replacement> begin(const std::string& path, const Lock* held = nullptr);
  /// Abandons the rewrite unless it was committed: the new file is removed.
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  /// Writes s in text mode; false once anything has failed.
  bool write(std::string_view s);
  /// Flushes, syncs and closes the new file, renames it over the old one and syncs the
  /// folder; false (and the old file untouched) when any step fails.
  bool commit();

 private:
  Replacement(std::unique_ptr<Writer> out, std::string target, std::string temp)
      : out_(std::move(out)), target_(std::move(target)), temp_(std::move(temp)) {}
  std::unique_ptr<Writer> out_;
  std::string target_, temp_;
  bool committed_ = false;
};

/// True when path may be written: an existing file the user may write, or a new file in
/// a folder the user may write.
bool writable(const std::string& path);

/// Makes folder and the folders above it that are missing, each for the user alone (as
/// a folder of settings is made); false (errno set) when one cannot be made.
bool make_folders(const std::string& folder);

/// Tests: the nth file operation from now on fails with EIO (and every later one too
/// when sticky). An operation is one open, read, write, sync, close, lock or rename.
void inject_fault(long nth, bool sticky = false);
/// Tests: no more injected failures.
void clear_faults();
/// Tests: whether the failure asked for by inject_fault has happened yet.
bool fault_injected();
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
