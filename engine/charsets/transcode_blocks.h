#pragma once
// The blocks in which the fast reading of encoded records scans and copies a line: their
// bytes copied and classed at once by the byte classifier (text/byte_class.h), over V, a
// vector of 32 bytes: byte_class::Vec32 in any function, byte_class::WideVec32 in those
// built with TAVU_WIDE_CODE. Internal to engine/charsets/line_transcoder.cpp.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/core/ligne.h"
#include "engine/files/textfile.h"
#include "text/byte_class.h"

namespace transcode_blocks {

using byte_class::Block;
using byte_class::keep_first;
using byte_class::Twice;

// A line is scanned in blocks of this many bytes, which most lines fill twice.
constexpr unsigned kBlock = 32;
using Mask = uint32_t;  // a bit for each byte of a block

// The bytes of the block at p (bit i for byte i): those that a run takes as they are
// (ASCII other than control bytes and 127, and sep), and those beyond ASCII.
struct Stops {
  Mask plain, high;
};

// Copies the block at p to `to` and finds its stops; sep is looked for only when it is no
// byte that a run takes anyway.
template <class V, bool kSepPrintable>
[[gnu::always_inline]] inline Stops copy_block(const unsigned char* p, char* to, char sep) {
  static_assert(V::kSize == kBlock);
  const Block<V> block(p);
  block.copy_to(to);
  return {kSepPrintable ? block.plain() : block.plain_or(sep), block.high()};
}

// The bytes of a block after a character, copied again where they now go.
template <class V>
[[gnu::always_inline]] inline void copy_after(char* to, const unsigned char* from) {
  Block<V>(from).copy_to(to);
}

// Copying a line's text into its record: the first kFirst bytes at once, the rest a
// block of LIGNE::kBlock at a time (both may be read and written past the text's end, into
// the slack of the two lines), and where sep stands put into the record's cuts, the first
// `most`.
constexpr std::size_t kFirst = 4 * LIGNE::kBlock;

// Copies the block of W at from to `to`; the bits of those that are sep.
template <class W>
[[gnu::always_inline]] inline auto copy_seps(const char* from, char* to, char sep) {
  const Block<W> block(from);
  block.copy_to(to);
  return block.equal(sep);
}

// The text past its first kFirst bytes.
[[gnu::always_inline]] inline void copy_rest(const char* from, char* to, std::size_t n, char sep,
                                             uint16_t*& next, const uint16_t* end) {
  static_assert(LIGNE::kBlock == byte_class::Vec16::kSize);
  for (std::size_t at = kFirst; at < n; at += LIGNE::kBlock)
    byte_class::put_places(
        keep_first(copy_seps<byte_class::Vec16>(from + at, to + at, sep), n - at), at, next, end);
}

template <class V>
[[gnu::always_inline]] inline void copy_cutting(const char* from, char* to, std::size_t n, char sep,
                                                textfile::Reader::Cuts& cuts) {
  static_assert(2 * V::kSize == kFirst);
  const uint64_t found = keep_first(copy_seps<Twice<V>>(from, to, sep), n);
  uint16_t* next = cuts.at;
  const uint16_t* const end = cuts.at + cuts.most;
  // Most records have room for every delimiter of their first blocks: they are put
  // without a look at the room each time.
  if (static_cast<std::size_t>(std::popcount(found)) <= cuts.most) {
    for (uint64_t bits = found; bits; bits &= bits - 1)
      *next++ = static_cast<uint16_t>(std::countr_zero(bits));
  } else {
    byte_class::put_places(found, 0, next, end);
  }
  if (n > kFirst) copy_rest(from, to, n, sep, next, end);
  cuts.count = static_cast<std::size_t>(next - cuts.at);
}

}  // namespace transcode_blocks
