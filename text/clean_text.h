#pragma once
// Cleaning rules for the texts that go on labels, shared by the label engine and by the
// window kit's stpcvt; they need nothing but the bytes they are handed.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

/// Removes trailing blanks (code 32 only) in place, never looking at the first
/// character: a text of blanks keeps one, an empty text stays empty.
void rts(char* text);

/// Removes control characters in place: a carriage return becomes a blank, every other
/// code 0..31 and 127 is dropped, codes 128..255 stay.
void rctrl(char* text);

/// The windowed edition's cleaning (its kit's stpcvt with option 132): control
/// characters removed first, carriage returns, line feeds and tabs included, then every
/// trailing blank.
void strip_controls_and_trailing_blanks(char* text);

/// True when either edition's cleaning leaves nothing of a text of length n but blanks:
/// it holds only blanks and control characters (or nothing).
bool blank_when_cleaned(const char* text, std::size_t n);

/// The length of text (n bytes) without its trailing blanks, keeping at least `keep`
/// characters. Fixed-length records pad their fields with blanks: eight at a time go.
inline std::size_t trailing_blanks_cut(const char* text, std::size_t n, std::size_t keep) {
  // Most fields of delimited records end with what they show.
  if (n <= keep || text[n - 1] != ' ') return n;
  constexpr uint64_t blanks = 0x2020202020202020u;
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t w; n >= keep + 8; n -= 8) {
      std::memcpy(&w, text + n - 8, 8);
      // The last byte that is no blank is the highest one left once blanks are zero.
      if (const uint64_t others = w ^ blanks)
        return n - static_cast<std::size_t>(std::countl_zero(others)) / 8;
    }
  }
  while (n > keep && text[n - 1] == ' ') --n;
  return n;
}

/// rts on a text of known length n (no zero byte needed); returns the new length. Inline:
/// the printing run trims every field of every label.
inline std::size_t rts_n(const char* text, std::size_t n) {
  return trailing_blanks_cut(text, n, 1);
}

/// rctrl on a text of known length n; returns the new length.
std::size_t rctrl_n(char* text, std::size_t n);

/// Every trailing blank removed, as strip_controls_and_trailing_blanks does to a text with
/// no control character; returns the new length.
inline std::size_t trim_trailing_blanks_n(const char* text, std::size_t n) {
  return trailing_blanks_cut(text, n, 0);
}

/// strip_controls_and_trailing_blanks on a text of known length n; returns the new length.
std::size_t strip_controls_and_trailing_blanks_n(char* text, std::size_t n);
