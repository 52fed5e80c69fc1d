#include "text/clean_text.h"

#include <cstdint>
#include <cstring>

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
