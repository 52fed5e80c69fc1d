#pragma once
// The byte classifier: every scan of the programs that asks "control byte, separator, line
// end?" of a text asks it here, a block at a time, and gets the answer as bit masks (bit i
// for byte i of the block). The rules are written once, over any vector type of
// text/byte_vectors.h, and which vector type a scan gets is chosen below, once:
//
//   block = load(p)                                 1, 8, 16 or 32 bytes as lanes
//   controls   = within<0, 31>(block) | eq(block, 127)
//   plain      = within<32, 126>(block)             what a run takes as it is
//   high       = block itself                       its high bit: a byte beyond ASCII
//   equal(c)   = eq(block, c)                       a separator, a quote, a line end ...
//   mask       = bits(lanes)                        the high bit of each lane, in order
//
// A scan over a text with slack after it reads whole blocks and drops the bits past the
// text (keep_first); a scan that may read nothing past its text ends with narrower blocks,
// down to single bytes (find_first), under the same rules.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "text/byte_vectors.h"

namespace byte_class {

/// A block's control bytes other than a separator, and the separator's places.
template <class Mask>
struct Cut {
  Mask others, seps;
};

/// A block of V::kSize bytes, loaded once and classed as the scans ask. Every member is
/// always inlined, so that a block over AVX2 becomes part of the function built for it
/// (TAVU_WIDE_CODE) that uses it.
template <class V>
class Block {
  using Reg = typename V::Reg;

 public:
  /// The block's size in bytes.
  static constexpr unsigned kSize = V::kSize;
  /// Bit i for byte i of the block.
  using Mask = MaskOf<kSize>;

  /// The kSize bytes at p, which must all be readable.
  [[gnu::always_inline]] explicit Block(const void* p) { V::load(lanes_, p); }
  /// Writes the block's bytes to `to` (kSize of them), for scans that copy as they go.
  [[gnu::always_inline]] void copy_to(void* to) const { V::store(to, lanes_); }

  /// Control bytes: below 32, and 127.
  [[gnu::always_inline]] Mask controls() const {
    Reg low, del;
    V::template within<0, 31>(low, lanes_);
    V::eq(del, lanes_, 127);
    V::either(low, low, del);
    return V::bits(low);
  }
  /// Bytes equal to c.
  [[gnu::always_inline]] Mask equal(char c) const {
    Reg m;
    V::eq(m, lanes_, static_cast<unsigned char>(c));
    return V::bits(m);
  }
  /// The control bytes other than sep, and the bytes that are sep (a control byte or not).
  [[gnu::always_inline]] Cut<Mask> controls_and(char sep) const {
    const Mask seps = equal(sep);
    return {controls() & ~seps, seps};
  }
  /// Bytes equal to any of Cs, in one mask.
  template <unsigned char C, unsigned char... Cs>
  [[gnu::always_inline]] Mask any_of() const {
    Reg m, next;
    V::eq(m, lanes_, C);
    ((V::eq(next, lanes_, Cs), V::either(m, m, next)), ...);
    return V::bits(m);
  }
  /// Line ends: LF, and CR.
  [[gnu::always_inline]] Mask line_ends() const { return any_of<'\n', '\r'>(); }
  /// Where text mode stops a plain run of bytes: CR, LF and the end-of-data byte 26.
  [[gnu::always_inline]] Mask text_stops() const { return any_of<'\r', '\n', 26>(); }
  /// Bytes beyond ASCII (128 to 255).
  [[gnu::always_inline]] Mask high() const { return V::bits(lanes_); }
  /// Bytes a run takes as they are: ASCII from 32 to 126.
  [[gnu::always_inline]] Mask plain() const {
    Reg m;
    V::template within<32, 126>(m, lanes_);
    return V::bits(m);
  }
  /// plain(), and the bytes equal to c besides.
  [[gnu::always_inline]] Mask plain_or(char c) const {
    Reg m, sep;
    V::template within<32, 126>(m, lanes_);
    V::eq(sep, lanes_, static_cast<unsigned char>(c));
    V::either(m, m, sep);
    return V::bits(m);
  }

 private:
  Reg lanes_;
};

// The choice of vector types, for every scan: 16 and 32 bytes by SSE2 where the processor
// has it (every x86-64 one), by words elsewhere; 32 bytes by AVX2 in the functions built
// for it (TAVU_WIDE_CODE), which a scan runs only when wide_blocks() says so.
#if defined(__SSE2__)
/// 16-byte blocks.
using Vec16 = Sse2;
#else
/// 16-byte blocks.
using Vec16 = Twice<Swar>;
#endif
/// 32-byte blocks, for any function.
using Vec32 = Twice<Vec16>;
/// 64-byte blocks, for any function.
using Vec64 = Twice<Vec32>;
#if defined(TAVU_WIDE_BLOCKS)
/// 32-byte blocks for functions built with TAVU_WIDE_CODE.
using WideVec32 = Avx2;
/// What a function that uses WideVec32 is built with: the processor's 32-byte
/// instructions and the bit instructions that come with them, everything it calls inlined.
#define TAVU_WIDE_CODE gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten
#else
/// 32-byte blocks for functions built with TAVU_WIDE_CODE.
using WideVec32 = Vec32;
/// What a function that uses WideVec32 is built with.
#define TAVU_WIDE_CODE gnu::flatten
#endif
/// 64-byte blocks for functions built with TAVU_WIDE_CODE.
using WideVec64 = Twice<WideVec32>;

/// Whether this processor runs the functions built with TAVU_WIDE_CODE.
bool wide_blocks();

/// scan.template operator()<WideVec32>(), in a function built for it.
template <class Scan>
[[TAVU_WIDE_CODE]] inline void scan_wide(const Scan& scan) {
  scan.template operator()<WideVec32>();
}

/// Runs scan.template operator()<V32>() with V32 the widest vector of 32 bytes this
/// processor runs, for a scan long enough to pay for the call: WideVec32 where
/// wide_blocks(), else Vec32.
template <class Scan>
inline void scan_widest(const Scan& scan) {
  if (wide_blocks())
    scan_wide(scan);
  else
    scan.template operator()<Vec32>();
}

/// Whether byte c is a control byte (below 32, or 127): the classifier's rule for one.
inline bool is_control(unsigned char c) {
  return Block<Byte>(&c).controls() != 0;
}

/// Whether byte c is one a run takes as it is (ASCII from 32 to 126).
inline bool is_plain(unsigned char c) {
  return Block<Byte>(&c).plain() != 0;
}

/// The bits of m for the first n bytes of its block (all of them when n reaches its size):
/// a block read on into a text's slack answers only for the text.
template <class Mask>
[[gnu::always_inline]] inline Mask keep_first(Mask m, std::size_t n) {
  return n < 8 * sizeof(Mask) ? m & ~(~Mask{0} << n) : m;
}

/// Puts at + the place of each bit of m, from the lowest, into next while it is below end.
template <class Mask>
[[gnu::always_inline]] inline void put_places(Mask m, std::size_t at, uint16_t*& next,
                                              const uint16_t* end) {
  for (; m && next < end; m &= m - 1)
    *next++ = static_cast<uint16_t>(at + static_cast<std::size_t>(std::countr_zero(m)));
}

/// Where the first byte of the n at p that pick(block) marks stands, or n; nothing past
/// the n bytes is read. Blocks of V while they fit, then one block of V ending at the last
/// byte (it overlaps bytes already passed, which marked nothing); a text shorter than a
/// block goes to the next narrower vector, down to single bytes.
template <class V, class Pick>
[[gnu::always_inline]] inline std::size_t find_first(const unsigned char* p, std::size_t n,
                                                     Pick pick) {
  if (n < V::kSize) {
    if constexpr (std::is_void_v<typename V::Narrower>)
      return n;
    else
      return find_first<typename V::Narrower>(p, n, pick);
  }
  std::size_t at = 0;
  for (; at + V::kSize < n; at += V::kSize)
    if (const auto m = pick(Block<V>(p + at))) return at + std::countr_zero(m);
  at = n - V::kSize;
  const auto m = pick(Block<V>(p + at));
  return m ? at + std::countr_zero(m) : n;
}

/// Whether any byte of the n at p is one that pick(block) marks; nothing past them is read.
/// As find_first, but every block is looked at, their marks gathered, with no test of each.
template <class V, class Pick>
[[gnu::always_inline]] inline bool any_marked(const unsigned char* p, std::size_t n, Pick pick) {
  if (n < V::kSize) {
    if constexpr (std::is_void_v<typename V::Narrower>)
      return false;
    else
      return any_marked<typename V::Narrower>(p, n, pick);
  }
  auto found = pick(Block<V>(p + n - V::kSize));
  for (std::size_t at = 0; at + V::kSize < n; at += V::kSize) found |= pick(Block<V>(p + at));
  return found != 0;
}

/// Where the first control byte of the n at text stands, or n; nothing past them is read.
inline std::size_t first_control(const char* text, std::size_t n) {
  return find_first<Vec16>(reinterpret_cast<const unsigned char*>(text), n,
                           [](const auto& block) { return block.controls(); });
}

/// Where the first byte beyond ASCII of the n at text stands, or n; nothing past them is read.
inline std::size_t first_high(const char* text, std::size_t n) {
  return find_first<Vec16>(reinterpret_cast<const unsigned char*>(text), n,
                           [](const auto& block) { return block.high(); });
}

/// Whether the n bytes of text hold a control byte (0..31 or 127); nothing past them is read.
inline bool has_control(const char* text, std::size_t n) {
  return any_marked<Vec16>(reinterpret_cast<const unsigned char*>(text), n,
                           [](const auto& block) { return block.controls(); });
}

}  // namespace byte_class
