#include "text/clean_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool is_control(unsigned char c) {
  return c < 32 || c == 127;
}

// The cleaners below work on a text of known length n and return its new length; the
// printing run cleans every field of every label, so none of them measures the text
// again or walks it more than once.

// Whether any of the eight bytes of w is a control character, all eight at once: the
// well-known tests for a byte below a bound and for a zero byte (here: a byte equal to
// 127 once w is xored with 127s).
// The flag of the first such byte in memory order is exact (a borrow only runs towards
// the bytes after it), which first_control reads on a little-endian machine.
uint64_t control_flags(uint64_t w) {
  constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
  const uint64_t below_32 = (w - ones * 32) & ~w & highs;
  const uint64_t del = w ^ (ones * 127);
  const uint64_t is_127 = (del - ones) & ~del & highs;
  return below_32 | is_127;
}

bool word_has_control(uint64_t w) {
  return control_flags(w) != 0;
}

// Control characters go; a carriage return becomes a blank when cr_to_blank is set.
std::size_t drop_controls(char* text, std::size_t n, bool cr_to_blank) {
  if (!has_control(text, n)) return n;
  std::size_t to = 0;
  for (std::size_t from = 0; from < n; ++from) {
    const auto c = static_cast<unsigned char>(text[from]);
    if (c == 13 && cr_to_blank)
      text[to++] = ' ';
    else if (!is_control(c))
      text[to++] = text[from];
  }
  return to;
}

}  // namespace

// Most fields hold no control character at all: they are only read, eight bytes at a
// time (the last word may overlap the one before), and never rewritten.
bool has_control(const char* text, std::size_t n) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i)
      if (is_control(static_cast<unsigned char>(text[i]))) return true;
    return false;
  }
  uint64_t w;
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&w, text + i, 8);
    if (word_has_control(w)) return true;
  }
  std::memcpy(&w, text + n - 8, 8);
  return word_has_control(w);
}

#if defined(__SSE2__)
namespace {

// The control bytes of the 16 at p, bit i for byte i.
unsigned control_mask(const char* p) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed compares: a byte of 128 and above is negative, below 32 only for the controls.
  const __m128i low =
      _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(32), b), _mm_cmpgt_epi8(b, _mm_set1_epi8(-1)));
  const __m128i del = _mm_cmpeq_epi8(b, _mm_set1_epi8(127));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, del)));
}

}  // namespace
#endif

std::size_t first_control(const char* text, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    for (; i + 16 <= n; i += 16)
      if (const unsigned m = control_mask(text + i))
        return i + static_cast<unsigned>(__builtin_ctz(m));
    // The last block overlaps the one before: its bytes already looked at are left out.
    const std::size_t last = n - 16;
    if (const unsigned m = control_mask(text + last) >> (i - last))
      return i + static_cast<unsigned>(__builtin_ctz(m));
    return n;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t w; i + 8 <= n; i += 8) {
      std::memcpy(&w, text + i, 8);
      if (const uint64_t flags = control_flags(w))
        return i + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
    }
  }
  for (; i < n; ++i)
    if (is_control(static_cast<unsigned char>(text[i]))) return i;
  return n;
}

std::size_t rctrl_n(char* text, std::size_t n) {
  return drop_controls(text, n, true);
}

std::size_t strip_controls_and_trailing_blanks_n(char* text, std::size_t n) {
  return trim_trailing_blanks_n(text, drop_controls(text, n, false));
}

bool blank_when_cleaned(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] != ' ' && !is_control(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

void rts(char* text) {
  text[rts_n(text, std::strlen(text))] = 0;
}

void rctrl(char* text) {
  text[rctrl_n(text, std::strlen(text))] = 0;
}

void strip_controls_and_trailing_blanks(char* text) {
  text[strip_controls_and_trailing_blanks_n(text, std::strlen(text))] = 0;
}
