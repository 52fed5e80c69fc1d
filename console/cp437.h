#pragma once
// Both programs work in code page 437 inside, like the DOS programs they replace, so their
// files and printed output match the old ones; the screen speaks the terminal's own set
// (screen_charset.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

/// The Unicode character a CP437 byte shows as on a PC screen (0..31 and 127 as their glyphs).
char32_t cp437_to_unicode(unsigned char byte);

/// The CP437 byte for a Unicode character among bytes 128..255 (or ASCII 0..127 itself);
/// nothing when code page 437 lacks it.
std::optional<unsigned char> unicode_to_cp437(char32_t ch);

/// Appends the UTF-8 encoding of a Unicode character.
void append_utf8(std::string& out, char32_t ch);

}  // namespace console
