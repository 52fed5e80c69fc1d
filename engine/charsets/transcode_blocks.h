#pragma once
// The blocks in which the fast reading of encoded records scans and copies a line: their
// bytes copied and classed at once, with 16-byte instructions (SSE2) or, in functions
// built for them alone and used only when the processor has them, 32-byte ones (AVX2).
// Internal to engine/line_transcoder.cpp.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/ligne.h"
#include "engine/files/textfile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define TAVU_WIDE_BLOCKS 1
#include <immintrin.h>
#endif

namespace transcode_blocks {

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
#if defined(__SSE2__)
template <bool kSepPrintable>
[[gnu::always_inline]] inline Stops copy_block(const unsigned char* p, char* to, char sep) {
  Stops m{};
  for (unsigned half = 0; half < 2; ++half) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * half), b);
    // Moved up by 96 (wrapping), the bytes from 32 to 126 are the only ones from -128 to
    // -34 taken as signed: one compare finds them.
    __m128i plain = _mm_cmpgt_epi8(_mm_set1_epi8(-33), _mm_add_epi8(b, _mm_set1_epi8(96)));
    if constexpr (!kSepPrintable)
      plain = _mm_or_si128(plain, _mm_cmpeq_epi8(b, _mm_set1_epi8(sep)));
    const unsigned shift = 16 * half;
    m.plain |= static_cast<Mask>(_mm_movemask_epi8(plain)) << shift;
    m.high |= static_cast<Mask>(_mm_movemask_epi8(b)) << shift;
  }
  return m;
}
#else
template <bool kSepPrintable>
Stops copy_block(const unsigned char* p, char* to, char sep) {
  std::memcpy(to, p, kBlock);
  Stops m{};
  for (unsigned i = 0; i < kBlock; ++i) {
    const Mask bit = Mask{1} << i;
    if (p[i] == static_cast<unsigned char>(sep) || (p[i] >= 32 && p[i] < 127)) m.plain |= bit;
    if (p[i] >= 0x80) m.high |= bit;
  }
  return m;
}
#endif

// Copying a line's text into its record: the first kFirst bytes at once, the rest a
// block of LIGNE::kBlock at a time (both may be read and written past the text's end, into
// the slack of the two lines), and where sep stands put into the record's cuts, the first
// `most`.
constexpr std::size_t kFirst = 4 * LIGNE::kBlock;

// Puts at + the place of each bit of found into cuts, while there is room.
[[gnu::always_inline]] inline void put_cuts(uint64_t found, std::size_t at, uint16_t*& next,
                                            const uint16_t* end) {
  for (; found && next < end; found &= found - 1)
    *next++ = static_cast<uint16_t>(at + static_cast<std::size_t>(std::countr_zero(found)));
}

// The bits below n of found (n up to 64).
[[gnu::always_inline]] inline uint64_t below(uint64_t found, std::size_t n) {
  return n < 64 ? found & ~(~uint64_t{0} << n) : found;
}

#if defined(__SSE2__)
// Copies the 16 bytes at from to `to`; the bits of those that are sep.
[[gnu::always_inline]] inline uint64_t copy_seps(const char* from, char* to, __m128i seps) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), b);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, seps)));
}

// The text past its first kFirst bytes.
[[gnu::always_inline]] inline void copy_rest(const char* from, char* to, std::size_t n, char sep,
                                             uint16_t*& next, const uint16_t* end) {
  if (n <= kFirst) return;
  const __m128i seps = _mm_set1_epi8(sep);
  for (std::size_t at = kFirst; at < n; at += LIGNE::kBlock)
    put_cuts(below(copy_seps(from + at, to + at, seps), n - at), at, next, end);
}

[[gnu::always_inline]] inline void copy_cutting(const char* from, char* to, std::size_t n, char sep,
                                                textfile::Reader::Cuts& cuts) {
  const __m128i seps = _mm_set1_epi8(sep);
  uint64_t found = 0;
  for (unsigned at = 0; at < kFirst; at += 16) found |= copy_seps(from + at, to + at, seps) << at;
  uint16_t* next = cuts.at;
  const uint16_t* const end = cuts.at + cuts.most;
  put_cuts(below(found, n), 0, next, end);
  copy_rest(from, to, n, sep, next, end);
  cuts.count = static_cast<std::size_t>(next - cuts.at);
}
#else
inline void copy_cutting(const char* from, char* to, std::size_t n, char sep,
                         textfile::Reader::Cuts& cuts) {
  std::memcpy(to, from, n);
  std::size_t count = 0;
  for (std::size_t at = 0; at < n && count < cuts.most; ++at)
    if (from[at] == sep) cuts.at[count++] = static_cast<uint16_t>(at);
  cuts.count = count;
}
#endif

// The bytes of a block after a character, copied again where they now go.
[[gnu::always_inline]] inline void copy_after(char* to, const unsigned char* from) {
  std::memcpy(to, from, kBlock);
}

#if !defined(TAVU_WIDE_BLOCKS)
// No 32-byte instructions: never used (wide_blocks() is false), there only to be named.
template <bool kSepPrintable>
Stops copy_block_wide(const unsigned char* p, char* to, char sep) {
  return copy_block<kSepPrintable>(p, to, sep);
}
inline void copy_cutting_wide(const char* from, char* to, std::size_t n, char sep,
                              textfile::Reader::Cuts& cuts) {
  copy_cutting(from, to, n, sep, cuts);
}
inline void copy_after_wide(char* to, const unsigned char* from) {
  copy_after(to, from);
}
#else
// The same with 32-byte instructions. They are inlined only into functions built for
// them (take_wide), never into others, which the processor might not run.
template <bool kSepPrintable>
[[gnu::target("avx2")]] inline Stops copy_block_wide(const unsigned char* p, char* to, char sep) {
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), b);
  __m256i plain =
      _mm256_cmpgt_epi8(_mm256_set1_epi8(-33), _mm256_add_epi8(b, _mm256_set1_epi8(96)));
  if constexpr (!kSepPrintable)
    plain = _mm256_or_si256(plain, _mm256_cmpeq_epi8(b, _mm256_set1_epi8(sep)));
  return {static_cast<Mask>(_mm256_movemask_epi8(plain)),
          static_cast<Mask>(_mm256_movemask_epi8(b))};
}

[[gnu::target("avx2")]] inline uint64_t copy_seps_wide(const char* from, char* to, char sep) {
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), b);
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(sep))));
}

[[gnu::target("avx2,popcnt")]] inline void copy_cutting_wide(const char* from, char* to,
                                                             std::size_t n, char sep,
                                                             textfile::Reader::Cuts& cuts) {
  const uint64_t found =
      below(copy_seps_wide(from, to, sep) | copy_seps_wide(from + 32, to + 32, sep) << 32, n);
  uint16_t* next = cuts.at;
  const uint16_t* const end = cuts.at + cuts.most;
  // Most records have room for every delimiter of their first blocks: they are put
  // without a look at the room each time.
  if (static_cast<std::size_t>(std::popcount(found)) <= cuts.most) {
    for (uint64_t bits = found; bits; bits &= bits - 1)
      *next++ = static_cast<uint16_t>(std::countr_zero(bits));
  } else {
    put_cuts(found, 0, next, end);
  }
  copy_rest(from, to, n, sep, next, end);
  cuts.count = static_cast<std::size_t>(next - cuts.at);
}

[[gnu::target("avx2")]] inline void copy_after_wide(char* to, const unsigned char* from) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}
#endif

}  // namespace transcode_blocks
