#pragma once
#include <cstdint>
#include <string_view>

/// Reads a number the way the C library's atol does (leading white space, an optional
/// sign, decimal digits up to the first other character, 0 when there are none) and
/// keeps the low 16 bits, as the 16-bit programs stored every number they read.
int16_t read_int16(std::string_view text);
