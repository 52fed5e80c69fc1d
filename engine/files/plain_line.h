#pragma once
// How a line of a text file is found plain (no control byte but its separators, a line
// end within reach): the fast way of reading records, which the reader takes on the
// printing run's thread and its read-ahead on its own (ReadAhead).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/byte_class.h"

namespace textfile::plain {

/// What scan_line found of a plain line: its length without the line end, the bytes it
/// takes with its line end, and how many separators it cut at.
struct Line {
  std::size_t end, taken, count;
};

/// The plain line at p, of which avail bytes are data (followed by slack that may be
/// read, 32 bytes): no control byte but sep (neither a line end nor zero) before a line end
/// (LF, or CR LF) at most max characters in. The positions of its first `most` separators
/// go to cuts. False for any other line.
inline bool scan_line(const unsigned char* p, std::size_t avail, std::size_t max, char sep,
                      uint16_t* cuts, std::size_t most, Line& line) {
  // The line and its line end must be in the data, the end at most max characters in.
  const std::size_t scan = std::min(avail, max + 1);
  // Two blocks at a time: most lines are a few dozen bytes.
  uint16_t* next = cuts;
  for (std::size_t block = 0; block < scan; block += 32) {
    const auto [others, seps] = byte_class::Block<byte_class::Vec32>(p + block).controls_and(sep);
    // Bits of bytes past the scan are left out, before the first control byte is known.
    const uint32_t control = byte_class::keep_first(others, scan - block);
    const uint32_t before = control ? (control & -control) - 1 : ~uint32_t{0};
    byte_class::put_places(byte_class::keep_first(seps, scan - block) & before, block, next,
                           cuts + most);
    if (!control) continue;
    const std::size_t end = block + static_cast<unsigned>(std::countr_zero(control));
    std::size_t taken = end + 1;
    if (p[end] == '\r' && end + 1 < avail && p[end + 1] == '\n')
      ++taken;
    else if (p[end] != '\n')
      return false;
    if (end + 1 > max) return false;
    line = {end, taken, static_cast<std::size_t>(next - cuts)};
    return true;
  }
  return false;
}

/// What a line must be to be plain: scan_line's max, sep and most.
struct Scan {
  std::size_t max;
  char sep;
  std::size_t most;
  bool operator==(const Scan&) const = default;
};

/// What the reading thread finds in a buffer: its first plain lines one after the other
/// from its first byte on, up to the first that is not (where a record goes on after
/// such a line is known only once it is read), with the cuts of each; and where its
/// control bytes are.
struct FoundLines {
  struct Found {
    std::size_t start, cut_at;  // in the buffer's data, in cuts
    Line line;
  };
  std::vector<Found> lines;
  std::vector<uint16_t> cuts;  // and kCutBlock more after the last line's
  /// For a reader that has a LineTaker, the lines it took instead, wherever they start
  /// (a line left to the run is passed over, the next one taken after its line feed): a
  /// line's text, as the taker made it, lies at text_at in text, which has kTextSlack
  /// bytes more after the last, its cuts at cut_at in cuts, and note is the taker's.
  struct Taken {
    std::size_t start, cut_at, text_at, size, bytes, count;  // bytes: with the line end
    long note;
  };
  std::vector<Taken> taken;
  std::vector<char> text;
  static constexpr std::size_t kTextSlack = 32;
  static constexpr std::size_t kCutBlock = 8;
  /// Bit i % 64 of word i / 64 for byte i of the data: set for a control byte, and for
  /// every byte past the data (a whole word of them at least).
  std::vector<uint64_t> controls;
  /// How many bytes from byte at on come before the next control byte or the data's end.
  std::size_t plain_from(std::size_t at) const {
    std::size_t w = at / 64;
    if (const uint64_t bits = controls[w] >> (at % 64))
      return static_cast<std::size_t>(__builtin_ctzll(bits));
    while (controls[++w] == 0) {
    }
    return w * 64 + static_cast<std::size_t>(__builtin_ctzll(controls[w])) - at;
  }
};

/// The control map of the n bytes at p (FoundLines::controls), which may be read up to
/// the next multiple of 64 bytes past n. Every byte of the data passes here once, 64 at a
/// time, with the processor's widest blocks.
inline void map_controls(const unsigned char* p, std::size_t n, std::vector<uint64_t>& controls) {
  controls.assign(n / 64 + 2, ~uint64_t{0});
  uint64_t* const words = controls.data();
  byte_class::scan_widest([p, n, words]<class V32>() {
    for (std::size_t at = 0; at < n; at += 64) {
      uint64_t bits = byte_class::Block<byte_class::Twice<V32>>(p + at).controls();
      if (n - at < 64) bits |= ~uint64_t{0} << (n - at);
      words[at / 64] = bits;
    }
  });
}

}  // namespace textfile::plain
