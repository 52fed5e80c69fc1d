#pragma once
// Cleaning of the texts that go on the labels: each field of a record is cleaned before
// the printing run lays it out, the way the edition in force does it.
#include <cstdint>

#include "engine/core/ligne.h"
#include "text/clean_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// Cleans a field store by the rule of the edition in force: rts then rctrl in the
/// terminal edition, strip_controls_and_trailing_blanks in the windowed edition.
void clean_field(LIGNE& field);
/// The same with the edition's choice taken beforehand (windowed: the windowed rule), for
/// the printing run, which cleans every field of every label.
void clean_field(LIGNE& field, bool windowed);
/// The same for a field the caller knows holds no control character: only its trailing
/// blanks can go, so nothing else is looked at.
inline void clean_plain_field(LIGNE& field, bool windowed);
/// The length a text with no control character keeps when cleaned, as clean_plain_field
/// would leave it in a store.
inline std::size_t plain_field_length(const char* text, std::size_t n, bool windowed) {
  return windowed ? trim_trailing_blanks_n(text, n) : rts_n(text, n);
}

/// plain_field_length for a text that may be read LIGNE::kReadAhead bytes from its start
/// on (a line's text, or the read buffer's): a field of up to that many bytes is measured
/// in one step, with no branch on where its blanks end (those of fixed-length records
/// end anywhere).
inline std::size_t plain_field_length_ahead(const char* text, std::size_t n, bool windowed) {
#if defined(__SSE2__)
  static_assert(LIGNE::kReadAhead == 32, "two blocks of 16");
  if (n == 0) return 0;  // an empty text may have no bytes at all behind it
  if (n <= LIGNE::kReadAhead) {
    const __m128i blank = _mm_set1_epi8(' ');
    const auto blanks_in = [&blank](const char* p) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank)));
    };
    const uint32_t blanks = blanks_in(text) | blanks_in(text + 16) << 16;
    const auto inside = static_cast<uint32_t>((uint64_t{1} << n) - 1);
    const uint32_t shown = ~blanks & inside;
    std::size_t length = shown ? 32 - static_cast<std::size_t>(__builtin_clz(shown)) : 0;
    // The terminal edition's rule never looks at the first character: it always stays.
    if (!windowed) length += length == 0;
    return length;
  }
#endif
  return plain_field_length(text, n, windowed);
}

inline void clean_plain_field(LIGNE& field, bool windowed) {
  field.truncate(plain_field_length(field.c_str(), field.size(), windowed));
}
