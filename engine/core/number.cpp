/*
 * Parses a decimal number modulo 65536 and returns it as signed, so a long number wraps instead of
 * failing.
 */
#include "engine/core/number.h"

int16_t read_int16(std::string_view text) {
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Unsigned arithmetic wraps instead of overflowing; only the low 16 bits are kept.
  uint16_t value = 0;
  // Each step wraps, so "70000" leaves 70000 - 65536 = 4464.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  // "-40000" gives 65536 - 40000 = 25536.
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}
