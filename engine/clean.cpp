/*
 * Cleans a field's text in place of control bytes and trailing blanks, by one of two sets of rules
 * that the edition chooses.
 */
#include "engine/clean.h"

#include <cstring>

namespace {
bool is_control(unsigned char c) {
  return c < 32 || c == 127;
}
}  // namespace

void rts(char* text) {
  std::size_t n = std::strlen(text);
  // Stops before the first character: three blanks become one, never an empty text.
  for (std::size_t i = n; i > 1 && text[i - 1] == ' '; --i) text[i - 1] = 0;
}

void rctrl(char* text) {
  char* to = text;
  for (const char* from = text; *from; ++from) {
    const auto c = static_cast<unsigned char>(*from);
    if (c == 13)
      *to++ = ' ';
    else if (!is_control(c))
      *to++ = *from;
  }
  *to = 0;
}

void strip_controls_and_trailing_blanks(char* text) {
  char* to = text;
  for (const char* from = text; *from; ++from)
    if (!is_control(static_cast<unsigned char>(*from))) *to++ = *from;
  while (to > text && to[-1] == ' ') --to;
  *to = 0;
}

void clean_field(LIGNE& field) {
  if (edition().windowed) {
    strip_controls_and_trailing_blanks(field.data());
  } else {
    // Blanks go before controls, so a final carriage return leaves a blank at the end.
    rts(field.data());
    rctrl(field.data());
  }
  // The text was shortened through its pointer; the length follows from the terminator.
  field.resync();
}
