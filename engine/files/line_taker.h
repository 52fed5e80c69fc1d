#pragma once
// How a run has the reading thread take its lines when taking one is more than finding
// it (records read in one character set for a printer of another): each buffer read
// ahead is gone through with the run's own way of taking a line, so that the run finds
// the line taken where its reader stands and only copies it. The taker is the reading
// thread's alone while it reads ahead: it holds its own copy of whatever it writes into.
#include <cstddef>
#include <string_view>

#include "engine/core/ligne.h"
#include "engine/files/plain_line.h"
#include "engine/files/reader.h"

namespace textfile {

class LineTaker {
 public:
  /// Lines are taken for this max, sep and most, which the run's calls must ask too.
  explicit LineTaker(plain::Scan scan) : scan_(scan) {}
  virtual ~LineTaker() = default;
  LineTaker(const LineTaker&) = delete;
  LineTaker& operator=(const LineTaker&) = delete;

  /// The line at the start of in (followed by slack that may be read), taken as the
  /// run's way takes it: its text into out, the cuts the run's way finds in it into cuts
  /// (at most scan().most), and what else that way tells of it into note, which starts at
  /// 0 (a transcoder: the characters not kept as written). Returns the bytes taken, its
  /// line end included; 0, nothing told, for a line the run must take itself. Depends on
  /// nothing but in, so that a line taken from the same bytes is the run's line.
  virtual std::size_t take(std::string_view in, LIGNE& out, Reader::Cuts& cuts, long& note) = 0;
  const plain::Scan& scan() const { return scan_; }

 private:
  const plain::Scan scan_;
};

}  // namespace textfile
