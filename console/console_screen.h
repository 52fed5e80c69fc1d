#pragma once
// Screen output. Inside, both programs write code page 437; when the terminal's locale is
// UTF-8, bytes 128..255 reach the screen as their CP437 characters in UTF-8.
#include <string_view>

namespace console {

/// Prepares standard output for the screen: when it is a terminal it becomes unbuffered
/// (every character reaches the screen at once) and, on a UTF-8 terminal, translating, so
/// that text printed with stdio (the engine's messages too) shows its accents right.
/// Standard error is treated the same way. Call once, first thing in main. (C++ streams
/// such as std::cout are not translated: the programs print with stdio.)
void start_screen();

/// True when the screen takes UTF-8: the locale's character set (LC_ALL, LC_CTYPE, LANG).
bool utf8_screen();

/// Writes CP437 bytes straight to the screen (standard output), translated as above.
/// Nothing is written once the terminal has hung up.
void write_screen(std::string_view cp437);

/// Writes bytes to the screen exactly as given (a frame already in UTF-8, escape
/// sequences), in one write when the terminal takes it. Nothing once it has hung up.
void write_bytes(std::string_view bytes);

/// Rings the terminal's bell.
void bell();

}  // namespace console
