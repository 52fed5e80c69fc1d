#pragma once
// How a line of a text file is found plain (no control byte but its separators, a line
// end within reach): the fast way of reading records, which the reader takes on the
// printing run's thread and its read-ahead on its own (ReadAhead).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textfile::plain {

// The bytes of a block of 16 (bit i for byte i) that are control bytes other than sep,
// and those that are sep.
struct BlockMasks {
  unsigned control, sep;
};

#if defined(__SSE2__)
inline __m128i control_bytes(__m128i b) {
  // A byte below 32 is the one that 31 taken from it, without going below 0, leaves 0.
  const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(b, _mm_set1_epi8(31)), _mm_setzero_si128());
  return _mm_or_si128(low, _mm_cmpeq_epi8(b, _mm_set1_epi8(127)));
}

inline __m128i load_block(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline BlockMasks block_masks(const unsigned char* p, char sep) {
  const __m128i b = load_block(p);
  const __m128i is_sep = _mm_cmpeq_epi8(b, _mm_set1_epi8(sep));
  const auto s = static_cast<unsigned>(_mm_movemask_epi8(is_sep));
  const auto c = static_cast<unsigned>(_mm_movemask_epi8(control_bytes(b)));
  return {c & ~s, s};
}

// The control bytes of the 32 at p, bit i for byte i.
inline uint32_t control_bits(const unsigned char* p) {
  const auto low = static_cast<uint32_t>(_mm_movemask_epi8(control_bytes(load_block(p))));
  const auto high = static_cast<uint32_t>(_mm_movemask_epi8(control_bytes(load_block(p + 16))));
  return low | high << 16;
}
#else
inline BlockMasks block_masks(const unsigned char* p, char sep) {
  BlockMasks m{0, 0};
  for (unsigned i = 0; i < 16; ++i) {
    if (p[i] == static_cast<unsigned char>(sep))
      m.sep |= 1u << i;
    else if (p[i] < 32 || p[i] == 127)
      m.control |= 1u << i;
  }
  return m;
}

inline uint32_t control_bits(const unsigned char* p) {
  uint32_t bits = 0;
  for (unsigned i = 0; i < 32; ++i)
    if (p[i] < 32 || p[i] == 127) bits |= uint32_t{1} << i;
  return bits;
}
#endif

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
  std::size_t count = 0;
  // Two blocks at a time: most lines are a few dozen bytes.
  for (std::size_t block = 0; block < scan; block += 32) {
    const BlockMasks low = block_masks(p + block, sep), high = block_masks(p + block + 16, sep);
    uint32_t control = low.control | high.control << 16, seps = low.sep | high.sep << 16;
    // Bits of bytes past the scan are left out, before the first control byte is known.
    if (scan - block < 32) {
      const uint32_t inside = (uint32_t{1} << (scan - block)) - 1;
      control &= inside;
      seps &= inside;
    }
    const uint32_t before = control ? (control & -control) - 1 : ~uint32_t{0};
    for (uint32_t s = seps & before; s && count < most; s &= s - 1)
      cuts[count++] = static_cast<uint16_t>(block + static_cast<unsigned>(__builtin_ctz(s)));
    if (!control) continue;
    const std::size_t end = block + static_cast<unsigned>(__builtin_ctz(control));
    std::size_t taken = end + 1;
    if (p[end] == '\r' && end + 1 < avail && p[end + 1] == '\n')
      ++taken;
    else if (p[end] != '\n')
      return false;
    if (end + 1 > max) return false;
    line = {end, taken, count};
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
/// the next multiple of 64 bytes past n.
inline void map_controls(const unsigned char* p, std::size_t n, std::vector<uint64_t>& controls) {
  controls.assign(n / 64 + 2, ~uint64_t{0});
  for (std::size_t at = 0; at < n; at += 64) {
    uint64_t bits = control_bits(p + at) | static_cast<uint64_t>(control_bits(p + at + 32)) << 32;
    if (n - at < 64) bits |= ~uint64_t{0} << (n - at);
    controls[at / 64] = bits;
  }
}

}  // namespace textfile::plain
