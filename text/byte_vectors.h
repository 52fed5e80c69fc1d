#pragma once
// The vector types the byte classifier (text/byte_class.h) is written over, and the only
// place in the programs that speaks to the processor's vector instructions. Each type
// holds a block of kSize bytes as lanes and gives the same few operations; a lane that
// answers yes has its high bit set, and bits() gathers those high bits, bit i for byte i.
//   Byte   one byte at a time: the last bytes of a text that nothing may be read after
//   Swar   eight bytes in a 64-bit word, with the well-known exact tests for a zero byte
//          and for a byte below a bound: any machine
//   Sse2   16 bytes, on every x86-64 processor
//   Avx2   32 bytes, only inside functions built for it (TAVU_WIDE_CODE in byte_class.h)
//   Twice  two blocks of a narrower type side by side, for a block twice as wide
// Registers go in and out by reference, never by value: a 32-byte register is passed
// differently by functions built for AVX2 and by the others, and the classifier's own
// functions, built for any processor, hand them on to AVX2's. Inlined, as they are in the
// scans, the references cost nothing.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
/// 32-byte blocks are built, for the processors that run them.
#define TAVU_WIDE_BLOCKS 1
#include <immintrin.h>
#endif

namespace byte_class {

/// The bits of a block of kSize bytes, bit i for byte i.
template <unsigned kSize>
using MaskOf = std::conditional_t<(kSize > 32), uint64_t, uint32_t>;

/// One byte as a block of one: the same rules for the bytes no block may cover.
struct Byte {
  static constexpr unsigned kSize = 1;
  using Reg = unsigned char;
  using Narrower = void;
  static void load(Reg& out, const void* p) { out = *static_cast<const unsigned char*>(p); }
  static void store(void* to, const Reg& b) { *static_cast<unsigned char*>(to) = b; }
  static void eq(Reg& out, const Reg& b, unsigned char c) { out = b == c ? 0x80 : 0; }
  template <unsigned char kLo, unsigned char kHi>
  static void within(Reg& out, const Reg& b) {
    out = b >= kLo && b <= kHi ? 0x80 : 0;
  }
  static void either(Reg& out, const Reg& a, const Reg& b) { out = a | b; }
  static uint32_t bits(const Reg& m) { return m >> 7; }
};

/// Eight bytes in a word, byte i of memory in bits 8i to 8i + 7 on every machine.
struct Swar {
  static constexpr unsigned kSize = 8;
  using Reg = uint64_t;
  using Narrower = Byte;
  static constexpr uint64_t kOnes = 0x0101010101010101u, kLows = 0x7f7f7f7f7f7f7f7fu;
  static constexpr uint64_t kHighs = 0x8080808080808080u;
  static Reg in_memory_order(Reg w) {
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(w);
    return w;
  }
  static void load(Reg& out, const void* p) {
    std::memcpy(&out, p, 8);
    out = in_memory_order(out);
  }
  static void store(void* to, const Reg& b) {
    const Reg w = in_memory_order(b);
    std::memcpy(to, &w, 8);
  }
  // Bytes below k (at most 128): the low seven bits plus 128 - k reach the high bit from
  // k on, never carrying into the next byte; a byte of 128 or more has it already.
  static Reg below(Reg w, unsigned k) { return ~(((w & kLows) + kOnes * (128 - k)) | w) & kHighs; }
  static void eq(Reg& out, const Reg& b, unsigned char c) { out = below(b ^ (kOnes * c), 1); }
  template <unsigned char kLo, unsigned char kHi>
  static void within(Reg& out, const Reg& b) {
    static_assert(kHi < 128);
    out = kLo == 0 ? below(b, kHi + 1u) : below(b, kHi + 1u) & ~below(b, kLo);
  }
  static void either(Reg& out, const Reg& a, const Reg& b) { out = a | b; }
  // Each high bit, moved down to bit 0 of its byte, is carried by the product to bit 56
  // plus its byte's number, where no other term lands.
  static uint32_t bits(const Reg& m) {
    return static_cast<uint32_t>(((m >> 7) & kOnes) * 0x0102040810204080u >> 56);
  }
};

#if defined(__SSE2__)
/// 16 bytes in an SSE2 register.
struct Sse2 {
  static constexpr unsigned kSize = 16;
  using Reg = __m128i;
  using Narrower = Swar;
  static void load(Reg& out, const void* p) {
    out = _mm_loadu_si128(static_cast<const __m128i*>(p));
  }
  static void store(void* to, const Reg& b) { _mm_storeu_si128(static_cast<__m128i*>(to), b); }
  static void eq(Reg& out, const Reg& b, unsigned char c) {
    out = _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(c)));
  }
  // From 0: the bytes that hi taken from them, without going below 0, leaves 0. Else,
  // moved by 128 - lo (wrapping), the bytes from lo to hi are the lowest ones taken as
  // signed, from -128 on: one compare finds them.
  template <unsigned char kLo, unsigned char kHi>
  static void within(Reg& out, const Reg& b) {
    if constexpr (kLo == 0) {
      const __m128i over = _mm_subs_epu8(b, _mm_set1_epi8(static_cast<char>(kHi)));
      out = _mm_cmpeq_epi8(over, _mm_setzero_si128());
    } else {
      const __m128i moved = _mm_add_epi8(b, _mm_set1_epi8(static_cast<char>(128 - kLo)));
      out = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(kHi - kLo + 1 - 128)), moved);
    }
  }
  static void either(Reg& out, const Reg& a, const Reg& b) { out = _mm_or_si128(a, b); }
  static uint32_t bits(const Reg& m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); }
};
#endif

#if defined(TAVU_WIDE_BLOCKS)
/// 32 bytes in an AVX2 register. Its operations are built for AVX2 alone and are inlined
/// only into functions built for it, which are run only on a processor that has it.
struct Avx2 {
  static constexpr unsigned kSize = 32;
  using Reg = __m256i;
  using Narrower = Sse2;
  [[gnu::target("avx2")]] static void load(Reg& out, const void* p) {
    out = _mm256_loadu_si256(static_cast<const __m256i*>(p));
  }
  [[gnu::target("avx2")]] static void store(void* to, const Reg& b) {
    _mm256_storeu_si256(static_cast<__m256i*>(to), b);
  }
  [[gnu::target("avx2")]] static void eq(Reg& out, const Reg& b, unsigned char c) {
    out = _mm256_cmpeq_epi8(b, _mm256_set1_epi8(static_cast<char>(c)));
  }
  // As Sse2's, with one way for every range: three operands need no copy.
  template <unsigned char kLo, unsigned char kHi>
  [[gnu::target("avx2")]] static void within(Reg& out, const Reg& b) {
    const __m256i moved = _mm256_add_epi8(b, _mm256_set1_epi8(static_cast<char>(128 - kLo)));
    out = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(kHi - kLo + 1 - 128)), moved);
  }
  [[gnu::target("avx2")]] static void either(Reg& out, const Reg& a, const Reg& b) {
    out = _mm256_or_si256(a, b);
  }
  [[gnu::target("avx2")]] static uint32_t bits(const Reg& m) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(m));
  }
};
#endif

/// Two blocks of V side by side: the first kSize / 2 bytes in lo, the others in hi. Always
/// inlined, as Block is (text/byte_class.h).
template <class V>
struct Twice {
  static constexpr unsigned kSize = 2 * V::kSize;
  struct Reg {
    typename V::Reg lo, hi;
  };
  using Narrower = V;
  using Mask = MaskOf<kSize>;
  [[gnu::always_inline]] static void load(Reg& out, const void* p) {
    V::load(out.lo, p);
    V::load(out.hi, static_cast<const char*>(p) + V::kSize);
  }
  [[gnu::always_inline]] static void store(void* to, const Reg& b) {
    V::store(to, b.lo);
    V::store(static_cast<char*>(to) + V::kSize, b.hi);
  }
  [[gnu::always_inline]] static void eq(Reg& out, const Reg& b, unsigned char c) {
    V::eq(out.lo, b.lo, c);
    V::eq(out.hi, b.hi, c);
  }
  template <unsigned char kLo, unsigned char kHi>
  [[gnu::always_inline]] static void within(Reg& out, const Reg& b) {
    V::template within<kLo, kHi>(out.lo, b.lo);
    V::template within<kLo, kHi>(out.hi, b.hi);
  }
  [[gnu::always_inline]] static void either(Reg& out, const Reg& a, const Reg& b) {
    V::either(out.lo, a.lo, b.lo);
    V::either(out.hi, a.hi, b.hi);
  }
  [[gnu::always_inline]] static Mask bits(const Reg& m) {
    return static_cast<Mask>(V::bits(m.lo)) | static_cast<Mask>(V::bits(m.hi)) << V::kSize;
  }
};

}  // namespace byte_class
