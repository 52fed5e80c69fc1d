#include "text/clean_text.h"

#include <cstring>

#include "text/byte_class.h"

namespace {

using byte_class::first_control;
using byte_class::is_control;

// The cleaners below work on a text of known length n and return its new length; the
// printing run cleans every field of every label, so none of them measures the text
// again or walks it more than once. Most fields hold no control character at all: they
// are only read, a block at a time, and never rewritten.

// Control characters go; a carriage return becomes a blank when cr_to_blank is set. The
// bytes before the first control character stay where they are.
std::size_t drop_controls(char* text, std::size_t n, bool cr_to_blank) {
  std::size_t to = first_control(text, n);
  for (std::size_t from = to; from < n; ++from) {
    const auto c = static_cast<unsigned char>(text[from]);
    if (c == 13 && cr_to_blank)
      text[to++] = ' ';
    else if (!is_control(c))
      text[to++] = text[from];
  }
  return to;
}

}  // namespace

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
