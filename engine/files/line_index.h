#pragma once
// What the reading thread found and took in the buffer a reader holds, and where the run
// stands among those lines. A buffer read ahead comes with the plain lines found in it
// (or the lines a LineTaker took instead) and the map of its control bytes; the run,
// reading where the reader stands, asks here for the line there before it scans one
// itself. The bytes stay the reader's: a position here is one in the reader's buffer,
// whose data may start a byte in, after a carriage return carried over from the buffer
// before (which starts no line found and is no byte mapped).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/ligne.h"
#include "engine/files/plain_line.h"

namespace textfile {

class LineTaker;

/// Where a plain line holds its separators: positions in the line, the first `most`.
struct Cuts {
  uint16_t* at;
  std::size_t most;
  std::size_t count = 0;
};

/// The lines known in a reader's buffer read ahead, and the run's place among them.
class LineIndex {
 public:
  LineIndex();
  ~LineIndex();
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  /// What the run first asked for a plain line (max, sep, most), which the reading thread
  /// started after it finds lines for; none until the run asks.
  const std::optional<plain::Scan>& scan() const { return scan_; }
  /// Notes scan as what the run asks, unless it asked already.
  void ask(const plain::Scan& scan) {
    if (!scan_) scan_ = scan;
  }

  /// Keeps taker for the reading thread, when keep (a text-mode reader that reads nothing
  /// ahead yet) and on the first call alone; a null taker is none.
  void take_lines_with(std::unique_ptr<LineTaker> taker, bool keep);
  /// Whether take_lines_with was called.
  bool asked_for_taker() const { return taker_asked_; }
  /// The taker kept, which the reading thread alone uses while it reads; null for none.
  LineTaker* taker() const { return taker_.get(); }

  /// The reader's buffer now holds a buffer read ahead, its data at base: found is what
  /// the thread found and took in it, its lines for found_for; null when the thread had no
  /// memory to map it. The run stands before its first line.
  void enter(const plain::FoundLines* found, std::size_t base,
             const std::optional<plain::Scan>& found_for);
  /// The reader's buffer holds no buffer read ahead any more.
  void leave() {
    found_ = nullptr;
    usable_ = false;
  }

  /// Whether the control bytes at pos are mapped: pos lies in the data of a buffer read
  /// ahead.
  bool maps(std::size_t pos) const { return found_ && pos >= base_; }
  /// When maps(pos): how many bytes from pos on come before the next control byte or the
  /// data's end.
  std::size_t plain_from(std::size_t pos) const { return found_->plain_from(pos - base_); }

  // The inline checks take pos by reference, so that it is read last, where it is
  // compared: read first, it costs the run's every line an instruction.

  /// Whether the next line found lies at pos, found for scan: most lines of a big file.
  bool next_found_at(const std::size_t& pos, const plain::Scan& scan) const {
    if (!usable_ || next_found_ >= found_->lines.size()) return false;
    return found_->lines[next_found_].start + base_ == pos && *scan_ == scan;
  }
  /// Passes the next line found (after next_found_at): its cuts go into cuts, and the
  /// Line returned tells its bytes at pos.
  const plain::Line& pass_found(Cuts& cuts) { return pass(found_->lines[next_found_++], cuts); }
  /// The line found at pos for scan wherever it lies after the next (the lines before it
  /// went the run's own way, and are passed over), passed as pass_found passes it; null,
  /// nothing passed, when none was found there.
  const plain::Line* take_found(std::size_t pos, const plain::Scan& scan, Cuts& cuts);

  /// Whether the next line that the taker took lies at pos, taken for scan: most lines of
  /// a big file.
  bool next_taken_at(const std::size_t& pos, const plain::Scan& scan) const {
    if (!found_ || next_taken_ >= found_->taken.size()) return false;
    return found_->taken[next_taken_].start + base_ == pos && taker_scan_ == scan;
  }
  /// Passes the next line taken (after next_taken_at): its text goes into out, its cuts
  /// into cuts, and the taker's note is added to note. Returns the bytes it takes in the
  /// reader's buffer, its line end included.
  std::size_t pass_taken(LIGNE& out, Cuts& cuts, long& note) {
    return pass(found_->taken[next_taken_++], out, cuts, note);
  }
  /// The line taken at pos for scan wherever it lies after the next (the lines before it
  /// went the run's own way, or were left to it), passed as pass_taken passes it; 0,
  /// nothing passed, when none was taken there.
  std::size_t take_taken(std::size_t pos, const plain::Scan& scan, LIGNE& out, Cuts& cuts,
                         long& note);

  /// Where a line lies in the reader's buffer.
  struct Span {
    std::size_t at, bytes;
  };
  /// The line that a take of a taken line took last, its line end included: only right
  /// after it took one.
  Span last_taken() const {
    const plain::FoundLines::Taken& t = found_->taken[next_taken_ - 1];
    return {base_ + t.start, t.bytes};
  }

 private:
  // What passing a line gives the run: its cuts, and the text of a line taken.
  const plain::Line& pass(const plain::FoundLines::Found& f, Cuts& cuts) const {
    copy_cuts(found_->cuts.data() + f.cut_at, f.line.count, cuts);
    cuts.count = f.line.count;
    return f.line;
  }
  std::size_t pass(const plain::FoundLines::Taken& t, LIGNE& out, Cuts& cuts, long& note) const {
    copy_cuts(found_->cuts.data() + t.cut_at, t.count, cuts);
    cuts.count = t.count;
    out.assign_padded(std::string_view(found_->text.data() + t.text_at, t.size));
    note += t.note;
    return t.bytes;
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

  std::optional<plain::Scan> scan_;  // what the run first asked
  std::unique_ptr<LineTaker> taker_;
  bool taker_asked_ = false;
  plain::Scan taker_scan_{};                  // what taker_ takes lines for
  const plain::FoundLines* found_ = nullptr;  // of the buffer read ahead
  std::size_t base_ = 0;                      // where its data starts in the reader's buffer
  std::size_t next_found_ = 0;                // the first of its lines found not yet passed
  std::size_t next_taken_ = 0;                // the same of the lines its taker took
  bool usable_ = false;                       // its lines were found for scan_
};

// Inline too, in the reader's own ways that ask them: after each line the run takes its
// own way, the next line comes here.
inline const plain::Line* LineIndex::take_found(std::size_t pos, const plain::Scan& scan,
                                                Cuts& cuts) {
  // A carriage return carried in front of the data starts no line found.
  if (!usable_ || pos < base_ || *scan_ != scan) return nullptr;
  const auto& lines = found_->lines;
  const std::size_t at = pos - base_;
  // Lines that went the plain way are passed over.
  while (next_found_ < lines.size() && lines[next_found_].start < at) ++next_found_;
  if (next_found_ == lines.size() || lines[next_found_].start != at) return nullptr;
  return &pass_found(cuts);
}

inline std::size_t LineIndex::take_taken(std::size_t pos, const plain::Scan& scan, LIGNE& out,
                                         Cuts& cuts, long& note) {
  if (!found_ || pos < base_ || taker_scan_ != scan) return 0;
  const auto& taken = found_->taken;
  const std::size_t at = pos - base_;
  while (next_taken_ < taken.size() && taken[next_taken_].start < at) ++next_taken_;
  if (next_taken_ == taken.size() || taken[next_taken_].start != at) return 0;
  return pass_taken(out, cuts, note);
}

}  // namespace textfile
