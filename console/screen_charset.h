#pragma once
// The character set the user's terminal speaks, as the locale names it. Inside, both
// programs hold text in code page 437; this is where that text meets the terminal's own
// characters: the bytes that show each CP437 byte, the CP437 byte each typed byte stands
// for, and the name a typed file name has on the file system.
#include <array>
#include <string>
#include <string_view>

namespace console {

/// One character set of the terminal and how code page 437 maps onto it.
class ScreenCharset {
 public:
  /// The set called codeset, as nl_langinfo(CODESET) names it ("UTF-8", "ISO-8859-1",
  /// "ANSI_X3.4-1968"). A set iconv does not know is taken as ASCII.
  explicit ScreenCharset(const std::string& codeset);

  /// True for UTF-8.
  bool utf8() const { return utf8_; }

  /// The bytes that show CP437 byte b: its character in this set; failing that its plain
  /// letter, a frame line drawn in ASCII, or "?". Control bytes (0..31, 127) show as their
  /// PC glyphs in UTF-8 and as "?" elsewhere: never as themselves.
  const std::string& glyph(unsigned char b) const { return glyph_[b]; }

  /// For a one-byte set: the CP437 byte that each byte typed stands for, -1 when code page
  /// 437 lacks its character (bytes below 128 stand for themselves).
  const std::array<short, 256>& typed() const { return typed_; }

  /// A name held in CP437 as the file system knows it: in this set's bytes. A byte whose
  /// character the set lacks passes as it is.
  std::string native(std::string_view cp437) const;

 private:
  bool utf8_ = false;
  std::array<std::string, 256> glyph_;
  std::array<short, 256> typed_;
  std::array<std::string, 256> native_;
};

/// The set of the user's terminal, found once from the locale (LC_ALL, LC_CTYPE, LANG).
/// A locale that is not installed still names its set ("fr_FR.ISO-8859-1"): that one is
/// used, since iconv needs no locale.
const ScreenCharset& screen_charset();

/// The UTF-8 set.
const ScreenCharset& utf8_charset();

/// The codeset a locale name gives after its ".", up to any "@" ("UTF-8" for every
/// spelling of it); empty when the name gives none.
std::string codeset_in_name(std::string_view locale_name);

/// Text from a file or from the user made safe to write to the terminal: every control
/// byte (0..31 and DEL) becomes "?", so none reaches the terminal as itself.
std::string visible(std::string_view cp437);

/// A name typed at the screen (CP437) as the file system knows it, in the terminal's set.
std::string file_name(std::string_view cp437);

}  // namespace console
